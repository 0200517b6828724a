/*
 * Finds a Japanese font for the form family where it is missing and builds fonts from stored
 * heights.
 */
#include "platform/qt/font.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdlib>

namespace velmora {

namespace {

// Japanese proportional gothics that Debian packages, best first.
const char* const KnownGothics[] = {"IPAPGothic",   "IPAexGothic",      "VL PGothic",
                                    "TakaoPGothic", "Noto Sans CJK JP", "Source Han Sans JP"};

QString InstalledJapaneseGothic() {
  for (const char* Family : KnownGothics)
    if (QFontDatabase::hasFamily(QString::fromUtf8(Family)))
      return QString::fromUtf8(Family);
  // Any other proportional family that holds Japanese is better than boxes.
  for (const QString& Family : QFontDatabase::families(QFontDatabase::Japanese))
    if (!QFontDatabase::isFixedPitch(Family))
      return Family;
  return QString();
}

} // namespace

QString InstallFormFontFallback() {
  const QString Wanted = QString::fromUtf8(FormFontFamily);
  if (QFontDatabase::hasFamily(Wanted))
    return QString();
  const QString StandIn = InstalledJapaneseGothic();
  // Texts go on asking for the form family; Qt looks up the substitute when it resolves the name.
  // With no Japanese family found, nothing is registered.
  if (!StandIn.isEmpty())
    QFont::insertSubstitution(Wanted, StandIn);
  return StandIn;
}

QFont ScreenFont(const QString& Family, int Height) {
  QFont Font(Family);
  // Qt refuses a pixel size of zero, so zero becomes 15; -12 and 12 both give 12 pixels.
  Font.setPixelSize(Height == 0 ? FormFontPixels : std::abs(Height));
  return Font;
}

} // namespace velmora
