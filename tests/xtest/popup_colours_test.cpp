// SPDX-License-Identifier: GPL-3.0-or-later
// The menu and the help box keep the desktop's look, readable: under the process's theme
// (themes_test.sh runs it under each), the menu opened from the keyboard, as the X server
// shows it, has its selected item's text at 4.5:1 at least against the selection, as the
// other item's against the menu, and the menu and the help box are light or dark as the theme
// is (CALC_EXPECT_SHADE), a high-contrast one too.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <map>
#include <string>

#include "gui/help.h"
#include "xtest_fixture.h"

namespace calc {
namespace {

using PopupColours = testing::XTestWindow;

// Relative luminance and contrast ratio, as WCAG 2 defines them.
double luminance(QRgb c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What an area of a capture shows: its commonest colour, the background, and the text's: the
// colour that stands out most from it (the middle of a stroke, not its blended edge).
struct Shown {
    QRgb background = 0;
    QRgb ink = 0;
    double ratio() const { return contrast(background, ink); }
    std::string shade() const { return luminance(background) < 0.2 ? "dark" : "light"; }
    std::string describe() const {
        return QColor(ink).name().toStdString() + " on " + QColor(background).name().toStdString() + " (" +
               std::to_string(ratio()) + ":1)";
    }
};
Shown shown_in(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000];
    Shown s;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, s.background = colour;
    s.ink = s.background;
    for (const auto& [colour, n] : counts)
        if (contrast(colour, s.background) > contrast(s.ink, s.background)) s.ink = colour;
    return s;
}

QRect device(const QRect& r, qreal d) {
    return QRect(QPoint(static_cast<int>(std::ceil(r.left() * d)) + 1, static_cast<int>(std::ceil(r.top() * d)) + 1),
                 QPoint(static_cast<int>((r.right() + 1) * d) - 2, static_cast<int>((r.bottom() + 1) * d) - 2));
}

TEST_F(PopupColours, TheSelectedItemAndTheHelpBoxAreReadable) {
    const std::string shade =
        qgetenv("CALC_EXPECT_SHADE").isEmpty() ? "light" : qgetenv("CALC_EXPECT_SHADE").toStdString();
    std::optional<Shown> selected;
    std::optional<Shown> other;
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu->activeAction() == nullptr || ++ticks < 20) return;  // drawn, selected
        watch.stop();
        const QImage image = menu->screen()->grabWindow(menu->winId()).toImage();
        const qreal d = menu->devicePixelRatioF();
        for (QAction* a : menu->actions())
            (a == menu->activeAction() ? selected : other) = shown_in(image, device(menu->actionGeometry(a), d));
        EXPECT_EQ(menu->activeAction()->text().toStdString(), "Copy");
        menu->close();
    });
    watch.start(10);
    send_key("Menu");
    for (int i = 0; i < 300 && watch.isActive(); ++i) QTest::qWait(10);
    ASSERT_TRUE(selected && other) << "no menu with a selected item within 3 s";
    std::printf("menu: selected %s, other %s\n", selected->describe().c_str(), other->describe().c_str());
    EXPECT_GE(selected->ratio(), 4.5) << "the selected item: " << selected->describe();
    EXPECT_GE(QColor(selected->background).hsvSaturationF(), 0.4) << "the selection lost its colour";
    EXPECT_GE(other->ratio(), 4.5) << "the other item: " << other->describe();
    EXPECT_EQ(other->shade(), shade) << "the menu: " << other->describe();

    const bool opened =
        session_->inspect_help_box([&] { pointer_press(session_->root().help_button()); },
                                   [&](HelpBox& box) {
                                       QTest::qWait(200);
                                       const QImage image = box.screen()->grabWindow(box.winId()).toImage();
                                       const QLabel* label = box.text_label();
                                       const QRect area(label->mapTo(&box, QPoint(0, 0)), label->size());
                                       const Shown text = shown_in(image, device(area, box.devicePixelRatioF()));
                                       std::printf("help box: %s\n", text.describe().c_str());
                                       EXPECT_GE(text.ratio(), 4.5) << text.describe();
                                       EXPECT_EQ(text.shade(), shade) << text.describe();
                                   });
    EXPECT_TRUE(opened) << "\"?\" opened no help box";
}

}  // namespace
}  // namespace calc
