// The texts of the about box, the program's own words, odd spelling and
// spaces included, shown as they stand.
#pragma once

#include <QString>
#include <QStringList>

#include "letterkiln/version.h"

namespace texts {

// The about box.
namespace about {
inline const QString kCaption = QStringLiteral("about");
inline const QString kOk = QStringLiteral("OK");
inline const QStringList kLines = {
    QStringLiteral("Letterkiln"),
    // The program's version, beside the year: line 1 stays the program's name.
    QStringLiteral("Letterkiln " LETTERKILN_VERSION ", 2026 "),
    QStringLiteral("made by the Letterkiln developers "),
    QStringLiteral(" "),
    QStringLiteral("thanks to those who first worked out and described "),
    QStringLiteral("the layout of the GTA .fon files "),
    QStringLiteral(" "),
    QStringLiteral("open a .fon file, export it as an 8-bit bitmap, "),
    QStringLiteral("edit it in a paint program that keeps 256 colours, "),
    QStringLiteral("import it again and save it as a new font "),
    QStringLiteral(" "),
    QStringLiteral("usage : "),
    QStringLiteral("this program is free for non-commercial use "),
    QStringLiteral("you use it at your own risk "),
    QStringLiteral("if you don't agree with this, delete it "),
};
}  // namespace about

}  // namespace texts
