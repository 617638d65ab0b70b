// What a batch run of kettle-calc needs before it draws with Qt: a GUI
// application (fonts and printers need one; a batch run has no screen, so
// it gets the offscreen platform unless told otherwise), and Qt's warnings
// kept off standard error while it lives: the run says what went wrong in
// its own words. Errors still pass.
#pragma once

#include <QGuiApplication>
#include <QtGlobal>
#include <memory>

namespace kettle {

class BatchGui {
 public:
  BatchGui();
  ~BatchGui();
  BatchGui(const BatchGui&) = delete;
  BatchGui& operator=(const BatchGui&) = delete;

 private:
  QtMessageHandler previous_;
  int argc_ = 1;
  char name_[12] = "kettle-calc";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace kettle
