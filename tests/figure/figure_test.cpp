#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "forms/figure/builtin_figure.h"
#include "forms/figure/figure_fields.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const Bytes& CommittedFigure() {
  static const Bytes bytes = ReadFile(KETTLE_FIGURE_BMP_PATH);
  return bytes;
}

std::uint32_t Le(const Bytes& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
  return v;
}

// The fields of a BMP file header and BITMAPINFOHEADER that a reader needs.
struct BmpHeader {
  std::uint32_t fileSize, pixelOffset, infoSize;
  std::int32_t width, height;
  std::uint32_t planes, bitsPerPixel, compression, imageSize;
};

std::optional<BmpHeader> ParseHeader(const Bytes& b) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  return BmpHeader{Le(b, 2, 4),
                   Le(b, 10, 4),
                   Le(b, 14, 4),
                   static_cast<std::int32_t>(Le(b, 18, 4)),
                   static_cast<std::int32_t>(Le(b, 22, 4)),
                   Le(b, 26, 2),
                   Le(b, 28, 2),
                   Le(b, 30, 4),
                   Le(b, 34, 4)};
}

struct Rgb {
  unsigned char r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Pixel (x, y) counted from the top-left corner of a bottom-up 24-bit BMP.
Rgb PixelAt(const Bytes& b, const BmpHeader& h, int x, int y) {
  const auto stride = (static_cast<std::size_t>(h.width) * 3 + 3) / 4 * 4;
  const auto row = static_cast<std::size_t>(h.height - 1 - y);
  const std::size_t at = h.pixelOffset + row * stride + static_cast<std::size_t>(x) * 3;
  return {b.at(at + 2), b.at(at + 1), b.at(at)};
}

constexpr Rgb kWhite{255, 255, 255};

TEST(BuiltInFigure, IsTheCommittedFile) {
  ASSERT_FALSE(CommittedFigure().empty()) << KETTLE_FIGURE_BMP_PATH;
  const auto builtIn = kettle::BuiltInFigureBmp();
  EXPECT_TRUE(std::ranges::equal(builtIn, CommittedFigure()));
}

TEST(CommittedFigure, IsAnUncompressed24BitBmpOfTheFigureAreaSize) {
  const Bytes& b = CommittedFigure();
  const auto h = ParseHeader(b);
  ASSERT_TRUE(h.has_value());
  const std::uint32_t stride = (kettle::kFigureWidth * 3 + 3) / 4 * 4;
  EXPECT_EQ(h->width, 540);
  EXPECT_EQ(h->height, 322);  // positive: bottom-up rows, as readers expect
  EXPECT_EQ(h->planes, 1u);
  EXPECT_EQ(h->bitsPerPixel, 24u);
  EXPECT_EQ(h->compression, 0u);
  EXPECT_EQ(h->infoSize, 40u);
  EXPECT_EQ(h->pixelOffset, 54u);
  EXPECT_EQ(h->imageSize, stride * 322u);
  EXPECT_EQ(h->fileSize, b.size());
  EXPECT_EQ(b.size(), 54u + stride * 322u);
}

TEST(CommittedFigure, IsWhiteUnderEveryFieldOfTheResultForm) {
  const Bytes& b = CommittedFigure();
  const auto h = ParseHeader(b);
  ASSERT_TRUE(h.has_value());
  for (const auto& f : kettle::FigureFields()) {
    int covered = 0;
    for (int y = f.y; y < f.y + f.height; ++y)
      for (int x = f.x; x < f.x + f.width; ++x) covered += PixelAt(b, *h, x, y) == kWhite ? 0 : 1;
    EXPECT_EQ(covered, 0) << "drawing under " << f.name;
  }
}

TEST(CommittedFigure, IsADrawingOnWhite) {
  const Bytes& b = CommittedFigure();
  const auto h = ParseHeader(b);
  ASSERT_TRUE(h.has_value());
  int ink = 0;
  for (int y = 0; y < h->height; ++y)
    for (int x = 0; x < h->width; ++x) ink += PixelAt(b, *h, x, y) == kWhite ? 0 : 1;
  const int all = h->width * h->height;
  EXPECT_GT(ink, all / 20) << "too little drawn";
  EXPECT_LT(ink, all / 2) << "not on a white background";
  for (const auto& [x, y] : {std::pair{0, 0}, {539, 0}, {0, 321}, {539, 321}})
    EXPECT_EQ(PixelAt(b, *h, x, y), kWhite) << x << "," << y;
}

// The fields come from FORM2's own table: the annotation fields are the
// controls over the figure, each wholly inside it, and everything else of
// the form (the result grid and its bars) lies below it.
TEST(FigureFields, AreTheResultFormsControlsOverTheFigure) {
  const std::vector<kettle::ControlDesc> fields = kettle::FigureFields();
  ASSERT_FALSE(fields.empty());
  EXPECT_EQ(fields.front().name, "TEXT74");
  EXPECT_EQ(fields.back().name, "TEXT66");
  for (const auto& f : fields) {
    EXPECT_GE(f.x, 0) << f.name;
    EXPECT_GE(f.y, 0) << f.name;
    EXPECT_LE(f.x + f.width, kettle::kFigureWidth) << f.name;
    EXPECT_LE(f.y + f.height, kettle::kFigureHeight) << f.name;
  }
  for (const auto& c : kettle::ResultFormDesc().controls) {
    const bool over = std::ranges::any_of(fields, [&](const auto& f) { return f.name == c.name; });
    if (!over) {
      EXPECT_GE(c.y, kettle::kFigureHeight) << c.name;
    }
  }
}

#ifdef KETTLE_MAKE_FIGURE
Bytes RunGenerator(const std::string& name) {
  const auto path = std::filesystem::path(testing::TempDir()) / name;
  const std::string command =
      std::string("\"") + KETTLE_MAKE_FIGURE + "\" \"" + path.string() + "\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Bytes bytes = ReadFile(path);
  std::filesystem::remove(path);
  return bytes;
}

TEST(FigureGenerator, DrawsTheCommittedFigureEveryTime) {
  const std::string stem = "kettlefig2-" + std::to_string(::getpid());
  const Bytes first = RunGenerator(stem + "-a.bmp");
  const Bytes second = RunGenerator(stem + "-b.bmp");
  EXPECT_EQ(first, second);
  // The committed file must be what the generator draws now (re-make it
  // with the make-figure target). Antialiasing may differ by a unit between
  // processors' blending code, never more.
  const Bytes& committed = CommittedFigure();
  ASSERT_EQ(first.size(), committed.size());
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 54, committed.begin()));
  int differing = 0;
  for (std::size_t i = 54; i < first.size(); ++i)
    differing += std::abs(int{first[i]} - int{committed[i]}) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0) << "forms/kettlefig2.bmp is not the generator's drawing";
}
#endif

}  // namespace
