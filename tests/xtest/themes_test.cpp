// SPDX-License-Identifier: GPL-3.0-or-later
// What a person sees does not depend on the desktop: under Qt's own and the GTK 3 platform
// theme, light or dark, and under the Fusion and Windows styles, the window with a text and a
// focused key is the same, pixel for pixel, as the X server shows it. One run writes its
// capture to CALC_CAPTURE; a run given CALC_REFERENCE compares its capture with that file
// (themes_test.sh runs them all). Under a desktop font the keys keep their own font: their
// labels are the same too.
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <string>

#include "gui/panel_style.h"
#include "xtest_fixture.h"

namespace calc {
namespace {

using Themes = testing::XTestWindow;

// Whether the process has mapped the shared object NAME, as /proc/self/maps shows it.
bool mapped(const QByteArray& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/" + name + "\n");
}

// The file beside a capture that holds key `index`'s label.
QString label_file(std::size_t index) { return QStringLiteral(".label-%1.png").arg(index); }

// A key's label as drawn: the smallest rectangle of the face holding every pixel unlike the
// face's colour (the ring and bevel, round(scale) device pixels each, left out).
QImage label_ink(const QImage& shot, const QPushButton& key, qreal d) {
    const QRect g = key.geometry();
    const int edge = 2 * std::max(1, static_cast<int>(std::lround(d))) + 1;
    const QRect face(
        QPoint(static_cast<int>(g.left() * d) + edge, static_cast<int>(g.top() * d) + edge),
        QPoint(static_cast<int>((g.right() + 1) * d) - 1 - edge, static_cast<int>((g.bottom() + 1) * d) - 1 - edge));
    const QRgb colour = key.palette().color(QPalette::Button).rgb();
    QRect ink;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x)
            if (shot.pixel(x, y) != colour) ink |= QRect(x, y, 1, 1);
    return shot.copy(ink);
}

TEST_F(Themes, TheWindowIsTheSameUnderEveryThemeAndStyle) {
    // A row for the GTK 3 theme proves nothing if Qt fell back to its own.
    if (qgetenv("QT_QPA_PLATFORMTHEME") == "gtk3") {
        ASSERT_TRUE(mapped("libqgtk3.so")) << "the GTK 3 theme is not loaded";
    }
    CalculatorWindow& root = session_->root();
    ASSERT_EQ(key("1", "1"), "1");
    ASSERT_EQ(key("2", "12"), "12");
    ASSERT_EQ(key("KP_Multiply", "12×"), "12×");
    ASSERT_EQ(key("3", "12×3"), "12×3");
    send_key("Tab");
    QPushButton* seven = session_->key("7");
    ASSERT_NE(seven, nullptr);
    for (int i = 0; i < 200 && !seven->hasFocus(); ++i) QTest::qWait(10);
    ASSERT_TRUE(seven->hasFocus()) << "Tab from the window focuses 7";
    const QImage shot = testing::capture(root).convertToFormat(QImage::Format_RGB32);
    // The labels are drawn in Arial or in its metric twin, as the keys' sizes are made for,
    // whatever the desktop's font (the runs compare the pixels with the first).
    for (const QPushButton* key : root.keys()) {
        const QString family = QFontInfo(key->font()).family();
        EXPECT_TRUE(family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"))
            << key->text().toStdString() << " is drawn in " << family.toStdString();
    }

    // The focus ring is the calculator's own black, on every side of the focused key.
    const QRect g = seven->geometry();
    const qreal d = root.devicePixelRatioF();
    const QPoint middle_left(static_cast<int>(g.left() * d), static_cast<int>(g.center().y() * d));
    EXPECT_EQ(QColor(shot.pixel(middle_left)).rgb(), QColor::fromRgb(kFocusRing).rgb()) << "the focus ring's colour";

    if (const QByteArray out = qgetenv("CALC_CAPTURE"); !out.isEmpty()) {
        ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out)));
        for (std::size_t i = 0; i < root.keys().size(); ++i)
            ASSERT_TRUE(label_ink(shot, *root.keys()[i], d).save(QString::fromLocal8Bit(out) + label_file(i)));
    }
    const QString reference_file = QString::fromLocal8Bit(qgetenv("CALC_REFERENCE"));
    if (reference_file.isEmpty()) return;
    const QByteArray desktop_font = qgetenv("CALC_DESKTOP_FONT");
    if (!desktop_font.isEmpty()) {
        // Under a desktop font of its own (as the run gave it to GTK), the display and "?" are in
        // that family, as they are meant to be, and the display's height moves the keys: each
        // key's label is compared, pixel for pixel. A row proves nothing if Qt did not take the
        // desktop's font.
        const QFont font = QApplication::font();
        EXPECT_EQ((font.family() + QLatin1Char(' ') + QString::number(font.pointSize())).toStdString(),
                  desktop_font.toStdString())
            << "the application font is not the desktop's";
        std::string unlike;
        for (std::size_t i = 0; i < root.keys().size(); ++i) {
            const QImage reference = QImage(reference_file + label_file(i)).convertToFormat(QImage::Format_RGB32);
            if (label_ink(shot, *root.keys()[i], d) != reference) unlike += root.keys()[i]->text().toStdString() + " ";
        }
        EXPECT_EQ(unlike, "") << "labels unlike the default theme's";
        return;
    }
    const QImage reference = QImage(reference_file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), shot.size());
    QRect differing;
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != reference.pixel(x, y)) {
                differing |= QRect(x, y, 1, 1);
                ++count;
            }
    EXPECT_EQ(count, 0) << "pixels unlike the default theme's, within (" << differing.x() << "," << differing.y()
                        << ") " << differing.width() << "x" << differing.height();
}

}  // namespace
}  // namespace calc
