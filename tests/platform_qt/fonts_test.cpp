// Every face the program's text uses is a proportional one picked by name, as on a minimal
// system the generic sans may come out monospace: the message boxes' and file chooser's (the
// application font), the dialogs' and the panels'.

#include <QFontInfo>
#include <QMessageBox>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/qt/fonts.h"
#include "platform_qt/qt_app.h"

namespace brikko {
namespace {

// A fontconfig setup that answers the generic sans with a monospace face, as a minimal system
// may; it takes effect when this test runs in a process of its own, as ctest runs it.
void monospaceGenericSans() {
    const std::string conf = std::string(::testing::TempDir()) + "brikko-mono-sans.conf";
    std::ofstream(conf) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Liberation Mono</string></edit>
  </match>
</fontconfig>
)";
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

TEST(ProgramFonts, AreProportionalFacesChosenByName) {
    monospaceGenericSans();
    testing::qtApp();
    const QFont before = QApplication::font();
    useProgramFonts();
    QMessageBox box;
    const std::pair<const char*, QFont> fonts[] = {
        {"message box", box.font()},
        {"dialogs", msSansSerifFont(8)},
        {"panels and captions", arialFont(10, Bold | Italic)},
    };
    for (const auto& [what, font] : fonts) {
        SCOPED_TRACE(what);
        const QFontInfo shown(font);
        EXPECT_FALSE(shown.fixedPitch()) << shown.family().toStdString();
        EXPECT_TRUE(shown.family() == "Liberation Sans" || shown.family() == "DejaVu Sans")
            << shown.family().toStdString();
    }
    EXPECT_EQ(QApplication::font().pointSize(), before.pointSize()); // the desktop's size
    QApplication::setFont(before);
}

} // namespace
} // namespace brikko
