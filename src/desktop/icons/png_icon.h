// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's icon loading loads every image plugin. No Qt release is known to lift it.
// Icons decoded from PNG files by Qt's built-in reader alone. Qt's own loading (QIcon's files,
// in Qt 6.4 as since) asks every image plugin to recognise a file, even one named .png, and so
// loads all of them (and the SVG library with one); these never load a plugin.
#pragma once

#include <QIcon>
#include <QString>
#include <initializer_list>

namespace calc {

// An icon with one pixmap per file, each a PNG (a resource path such as ":/icons/16.png").
QIcon png_icon(std::initializer_list<QString> files);

}  // namespace calc
