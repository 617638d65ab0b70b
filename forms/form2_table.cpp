// FORM2, the Result form: the figure area (y below 322) with the annotation
// fields placed over the drawing, and the result grid framed by four bars.
#include "forms/control_rows.h"

namespace kettle {
namespace {

using namespace rows;

// Every field of the form shows a result: it can be selected and copied, but
// nothing typed into it may alter what it shows.
constexpr ControlDesc Shown(std::string_view name, int x, int y, int w, int h, Colour fg, Colour bg,
                            std::string_view text = {}) {
  return Edit(name, x, y, w, h, fg, bg, text, 0, kReadOnly);
}

constexpr ControlDesc kControls[] = {
    // Figure area.
    Label("TEXT74", 42, 21, 77, 14, "出側蒸気温度", Black, White),
    Shown("EDIT39", 119, 21, 49, 14, Black, White),
    Label("TEXT58", 182, 21, 35, 14, " ℃", Black, White),
    Label("TEXT75", 91, 35, 28, 14, "流量", Black, White),
    Shown("EDIT40", 119, 35, 84, 14, Black, White),
    Label("TEXT59", 203, 35, 35, 14, " kg/h", Black, White),
    Shown("EDIT45", 329, 98, 49, 14, Black, White),
    Label("TEXT63", 378, 98, 35, 14, " mm", Black, White),
    Label("TEXT68", 385, 140, 98, 14, "加熱側入側条件", Black, White),
    Shown("EDIT48", 399, 154, 49, 14, Black, White),
    Label("TEXT67", 448, 154, 35, 14, " kg/h", Black, White),
    Shown("EDIT43", 399, 168, 49, 14, Black, White),
    Label("TEXT61", 448, 168, 35, 14, " ℃", Black, White),
    Label("TEXT69", 385, 189, 91, 14, "加熱側出側条件", Black, White),
    Shown("EDIT44", 399, 203, 49, 14, Black, White),
    Label("TEXT62", 448, 203, 35, 14, " ℃", Black, White),
    Label("TEXT77", 336, 224, 42, 14, "凝縮量", Black, White),
    Shown("EDIT80", 378, 224, 84, 14, Black, White),
    Label("TEXT76", 462, 224, 35, 14, "kg/h", Black, White),
    Shown("EDIT46", 224, 252, 49, 14, Black, White),
    Label("TEXT64", 273, 252, 35, 14, " mm", Black, White),
    Label("TEXT65", 42, 287, 91, 14, "蒸発液入側温度", Black, White),
    Shown("EDIT47", 133, 287, 49, 14, Black, White),
    Label("TEXT66", 182, 287, 28, 14, " ℃", Black, White),
    // Result grid: caption x = 70, heating side x = 196, evaporating side x = 287,
    // unit x = 378; EDIT56 spans both value columns.
    Shown("EDIT49", 70, 329, 126, 21, Black, Silver, "　　　　項　　目"),
    Shown("EDIT54", 196, 329, 91, 21, Black, White, " 加 熱 側（管内）"),
    Shown("EDIT55", 287, 329, 91, 21, Black, White, " 蒸 発 側（ｼｪﾙ）"),
    Shown("EDIT64", 378, 329, 91, 21, Black, Silver, "　　　単　位"),
    Shown("EDIT50", 70, 350, 126, 21, Black, Silver, "　交 換 熱 量"),
    Shown("EDIT56", 196, 350, 182, 21, Black, White),
    Shown("EDIT65", 378, 350, 91, 21, Black, Silver, "   　kcal/h"),
    Shown("EDIT51", 70, 371, 126, 21, Black, Silver, "  熱 伝 達 率"),
    Shown("EDIT58", 196, 371, 91, 21, Black, White),
    Shown("EDIT59", 287, 371, 91, 21, Black, White),
    Shown("EDIT66", 378, 371, 91, 21, Black, Silver, "  kcal/m2hC"),
    Shown("EDIT69", 70, 392, 126, 21, Black, Silver, "　熱 通 過 率"),
    Shown("EDIT70", 196, 392, 91, 21, Black, White),
    Shown("EDIT71", 287, 392, 91, 21, Black, White),
    Shown("EDIT67", 378, 392, 91, 21, Black, Silver, "  kcal/m2hC"),
    Shown("EDIT73", 70, 413, 126, 21, Black, Silver, "　伝 熱 面 積"),
    Shown("EDIT79", 196, 413, 91, 21, Black, White),
    Shown("EDIT75", 287, 413, 91, 21, Black, White),
    Shown("EDIT68", 378, 413, 91, 21, Black, Silver, "        m2"),
    Shown("EDIT52", 70, 434, 126, 21, Black, Silver, "  蒸 発 量"),
    Shown("EDIT60", 196, 434, 91, 21, Black, White, "　　　　―"),
    Shown("EDIT74", 287, 434, 91, 21, Black, White),
    Shown("EDIT72", 378, 434, 91, 21, Black, Silver, "      kg/h"),
    Shown("EDIT53", 70, 455, 126, 21, Black, Silver, "　凝 縮 量"),
    Shown("EDIT62", 196, 455, 91, 21, Black, White),
    Shown("EDIT63", 287, 455, 91, 21, Black, White, "        ―"),
    Shown("EDIT76", 378, 455, 91, 21, Black, Silver, "      kg/h"),
    Shown("EDIT81", 70, 476, 126, 21, Black, Silver, "　圧 力 損 失"),
    Shown("EDIT82", 196, 476, 91, 21, Black, White),
    Shown("EDIT83", 287, 476, 91, 21, Black, White, "        ― "),
    Shown("EDIT84", 378, 476, 91, 21, Black, Silver, "     mmH2O"),
    Shown("EDIT85", 70, 497, 126, 21, Black, Silver, "  入 側 温 度 "),
    Shown("EDIT86", 196, 497, 91, 21, Black, White),
    Shown("EDIT87", 287, 497, 91, 21, Black, White),
    Shown("EDIT88", 378, 497, 91, 21, Black, Silver, "　　　　℃"),
    Shown("EDIT57", 70, 518, 126, 21, Black, Silver, "  出 側 温 度"),
    Shown("EDIT61", 196, 518, 91, 21, Black, White),
    Shown("EDIT77", 287, 518, 91, 21, Black, White),
    Shown("EDIT78", 378, 518, 91, 21, Black, Silver, "　　　　℃"),
    // Frame bars of the result grid; their captions are their names, grey on grey.
    Label("TEXT70", 70, 322, 406, 7, "TEXT70", Grey, Grey, 12),
    Label("TEXT71", 63, 322, 7, 217, "TEXT71", Grey, Grey, 12),
    Label("TEXT72", 63, 539, 413, 7, "TEXT72", Grey, Grey, 12),
    Label("TEXT73", 469, 322, 7, 217, "TEXT73", Grey, Grey, 12),
};

// clang-format off
constexpr FormDesc kForm{FormId::ResultForm, "FORM2", "FORM2", 9, 83, 548, 603, Colour::White,
                         kCaption | kSizableBorder, "FixedSys", 18, "ＭＳ Ｐゴシック", 9,
                         kControls};
// clang-format on

}  // namespace

const FormDesc& ResultFormDesc() { return kForm; }

}  // namespace kettle
