// SPDX-License-Identifier: GPL-3.0-or-later
// Generated captures, from a seed that is printed (CALC_CAPTURE_SEED, CALC_CAPTURES captures):
// texts from random keys through the engine (digits, results, complex results, errors,
// expressions), at random window sizes from the minimum to 1600 px wide (a third near the usual
// width; the first at the minimum), with and without a focused key, each capture checked
// against the drawing rules of capture_checks.h. The scale, the theme and the fonts are the
// process's: generated_captures_test.sh runs it under several of each.
#include <QGlyphRun>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "xtest_fixture.h"

namespace calc {
namespace {

using GeneratedCaptures = testing::XTestWindow;

unsigned long env_number(const char* name, unsigned long fallback) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const unsigned long n = value.toULong(&ok);
    return ok ? n : fallback;
}

// The keys, digits the likeliest, so that long numbers and expressions come often.
constexpr std::array<std::string_view, 25> kKeys = {
    "1", "2", "3", "4", "5",   "6",  "7",  "8",  "9", "0",  "1", "9", ".",
    "+", "-", "×", "÷", "mod", "xⁿ", "ⁿ√", "x²", "√", "x!", "=", "⌫",
};

// The glyphs of TEXT in FONT, after Qt's fallback through the installed fonts, that are a
// font's "missing glyph" box (glyph 0), as a string of those characters.
std::string missing_glyphs(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::string missing;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) missing += text.toStdString() + " (in " + run.rawFont().familyName().toStdString() + ") ";
    return missing;
}

TEST_F(GeneratedCaptures, EveryLabelHasItsGlyphsInTheInstalledFonts) {
    std::string missing;
    for (const QPushButton* key : session_->root().keys()) missing += missing_glyphs(key->font(), key->text());
    missing += missing_glyphs(session_->root().help_button()->font(), QStringLiteral("?"));
    EXPECT_EQ(missing, "") << "drawn as missing-glyph boxes";
}

TEST_F(GeneratedCaptures, EveryCaptureHoldsTheDrawingRules) {
    const unsigned long seed = env_number("CALC_CAPTURE_SEED", 20261221);
    const unsigned long count = env_number("CALC_CAPTURES", 25);
    std::printf("seed %lu, %lu captures, scale %s, theme %s\n", seed, count, qgetenv("QT_SCALE_FACTOR").constData(),
                qgetenv("GTK_THEME").isEmpty() ? "Qt's own" : qgetenv("GTK_THEME").constData());
    std::fflush(stdout);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const auto uniform = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    CalculatorWindow& root = session_->root();
    Calculator& calculator = session_->calculator();
    const QString save_dir = QString::fromLocal8Bit(qgetenv("CALC_FAILED_CAPTURES"));
    for (unsigned long n = 0; n < count; ++n) {
        calculator.click("CE");
        // Mostly random keys; also results of the kinds that come out long: complex numbers,
        // errors, long numbers.
        std::vector<std::string_view> presses;
        switch (uniform(0, 9)) {
            case 0: presses = {"-", "8", "xⁿ", "0", ".", "5", "="}; break;  // a complex result
            case 1: presses = {"1", "÷", "0", "="}; break;                  // an error text
            case 2:
                for (int i = uniform(15, 60); i > 0; --i)
                    presses.push_back(kKeys[static_cast<std::size_t>(uniform(0, 9))]);
                break;
            default: break;
        }
        for (int i = uniform(presses.empty() ? 1 : 0, 30); i > 0; --i)
            presses.push_back(kKeys[static_cast<std::size_t>(uniform(0, kKeys.size() - 1))]);
        std::string keys;
        for (const std::string_view key : presses) {
            calculator.click(key);
            keys += std::string(key) + " ";
        }
        // Often near the usual sizes, where "?" comes closest to the display's bevel.
        const int width = uniform(0, 2) == 0 ? uniform(350, 420) : uniform(350, 1600);
        root.resize(width, uniform(400, 700));
        // The first of every run at the smallest size, where the labels have the least room.
        if (n == 0) root.resize(root.minimumSize());
        QPushButton* focused = uniform(0, 2) == 0 ? nullptr : root.keys()[static_cast<std::size_t>(uniform(0, 23))];
        if (focused != nullptr) {
            focused->setFocus(Qt::TabFocusReason);
        } else {
            root.setFocus(Qt::OtherFocusReason);
        }
        for (int i = 0; i < 200 && (root.size() != root.windowHandle()->size() || calculator._update_job); ++i)
            QTest::qWait(10);
        session_->shown();
        const QImage shot = testing::capture(root);
        const std::string whole = calculator.display_text();
        const bool shortened = root.display()->text().toStdString() != whole;
        testing::Faults faults = testing::key_edge_faults(shot, root);
        for (auto& more :
             {testing::display_bevel_faults(shot, root), testing::display_text_faults(shot, root, shortened)})
            faults.insert(faults.end(), more.begin(), more.end());
        if (focused != nullptr && !focused->hasFocus()) faults.push_back("the key to focus has no focus");
        std::string report;
        for (const std::string& f : faults) report += "\n  " + f;
        EXPECT_EQ(report, "") << "capture " << n << " (seed " << seed << "): keys " << keys << "at " << root.width()
                              << "x" << root.height() << (focused ? ", focus on " + focused->text().toStdString() : "")
                              << ", shows '" << root.display()->text().toStdString() << "'";
        if (!report.empty() && !save_dir.isEmpty())
            shot.save(save_dir + QStringLiteral("/capture-%1-%2.png").arg(seed).arg(n));
    }
}

}  // namespace
}  // namespace calc
