/*
 * Checks that text asked for in the form font family, which must be absent from the machine, is
 * drawn with the installed Japanese family that FontStandIn names. The tests go from the
 * application's default font, through glyph runs and pixels of text drawn directly, to a label on
 * a form that has been read and shown. They depend on the fonts of the machine they run on, and
 * the first test states those conditions as assertions.
 */
#include "platform/qt/font.h"

#include "qt_test_screen.h"
#include "test_forms.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Two characters, which is where the glyph count of 2 below comes from.
const QString Shelf = QString::fromUtf8("蔵書");

// Size, format, colours and alignment are fixed, so two pictures of the same text can differ
// through the font alone.
QImage Rendered(const QFont& Font, const QString& Text) {
  QImage Picture(80, 30, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter Painter(&Picture);
  Painter.setFont(Font);
  Painter.setPen(Qt::black);
  Painter.drawText(Picture.rect(), Qt::AlignCenter, Text);
  return Picture;
}

TEST(FormFont, MissingFamilyFallsBackToAnInstalledJapaneseGothic) {
  TQtScreen& Screen = TestScreen();
  ASSERT_FALSE(QFontDatabase::hasFamily(QString::fromUtf8(FormFontFamily)))
      << "this machine has the form family itself; the fallback is not exercised";
  ASSERT_FALSE(Screen.FontStandIn().isEmpty()) << "no Japanese family is installed";
  EXPECT_TRUE(
      QFontDatabase::writingSystems(Screen.FontStandIn()).contains(QFontDatabase::Japanese));
  EXPECT_FALSE(QFontDatabase::isFixedPitch(Screen.FontStandIn()));

  // Every widget asks for the form family at 15 pixels and gets the stand-in.
  const QFont Asked = QApplication::font();
  EXPECT_EQ(Asked.family(), QString::fromUtf8(FormFontFamily));
  EXPECT_EQ(Asked.pixelSize(), FormFontPixels);
  EXPECT_EQ(QFontInfo(Asked).family(), Screen.FontStandIn());
}

TEST(FormFont, JapaneseTextRendersWithTheStandInsGlyphsNotBoxes) {
  TQtScreen& Screen = TestScreen();
  const QFont Asked = ScreenFont(QString::fromUtf8(FormFontFamily), -FormFontPixels);

  // A QTextLayout has glyph runs only after a line was created between beginLayout and endLayout.
  QTextLayout Layout(Shelf, Asked);
  Layout.beginLayout();
  Layout.createLine();
  Layout.endLayout();
  const QList<QGlyphRun> Runs = Layout.glyphRuns();
  ASSERT_FALSE(Runs.isEmpty());
  int Glyphs = 0;
  for (const QGlyphRun& Run : Runs) {
    EXPECT_EQ(Run.rawFont().familyName().compare(Screen.FontStandIn(), Qt::CaseInsensitive), 0)
        << Run.rawFont().familyName().toStdString();
    for (quint32 Glyph : Run.glyphIndexes()) {
      EXPECT_NE(Glyph, 0u) << "a missing glyph draws as a box";
      ++Glyphs;
    }
  }
  // Also keeps the loop above from passing on runs that hold no glyphs.
  EXPECT_EQ(Glyphs, 2);

  // The picture is the stand-in's own, and it has ink.
  QFont StandIn(Screen.FontStandIn());
  StandIn.setPixelSize(FormFontPixels);
  const QImage Picture = Rendered(Asked, Shelf);
  EXPECT_EQ(Picture, Rendered(StandIn, Shelf));
  // Takes the picture's size and format because QImage's comparison covers both; a mismatch there
  // would make the check below pass whatever was drawn.
  QImage Blank(Picture.size(), Picture.format());
  Blank.fill(Qt::white);
  EXPECT_NE(Picture, Blank);
}

TEST(FormFont, AFormsJapaneseCaptionsShowInTheStandIn) {
  TQtScreen& Screen = TestScreen();
  TOwned<TControlsForm> Form = ReadTestForm<TControlsForm>();
  Form->Label1->SetCaption("蔵書");
  Form->Show();
  // Has to follow Show, since WidgetOf finds no widget before the form is shown.
  auto* Label = WidgetOf<QLabel>(*Form->Label1);
  EXPECT_EQ(QFontInfo(Label->font()).family(), Screen.FontStandIn());
  EXPECT_EQ(Label->font().pixelSize(), FormFontPixels);

  // The label's picture holds the stand-in's glyphs for its text.
  const QImage Picture = Label->grab().toImage();
  SaveShot(*TQtScreen::WindowOf(*Form), "japanese-form");
  QImage Blank(Picture.size(), Picture.format());
  // The label's ground is its palette's window colour, not necessarily white, so a blank label
  // would equal this picture.
  Blank.fill(Label->palette().color(QPalette::Window));
  EXPECT_NE(Picture, Blank);
}

} // namespace
} // namespace velmora::test
