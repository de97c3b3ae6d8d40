// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/keypad.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPushButton>
#include <array>

#include "engine/vocabulary.h"
#include "gui/text.h"
#include "gui/weighted_grid.h"

namespace calc {

namespace {

// Keeps the keypad as one table of labels, cells and colours, and builds the buttons from it.
// make_keypad creates a button for each entry in table order, so a position in its returned vector
// is also the index that keypad_value and keypad_neighbour take; those two read the table and
// touch no widget. The "?" button stands outside the table, and fit_help_glyph picks its font size
// from the size the button has at the time of the call.
struct KeySpec {
    std::string_view label;  // the key value it clicks
    int row;
    int column;
    int column_span;
    const char* background;
    const char* foreground;
};

constexpr const char* number_background = "#FFFFFF";
constexpr const char* number_foreground = "#000000";
constexpr const char* operator_background = "#E8E8E8";
constexpr const char* operator_foreground = "#000000";
constexpr const char* ce_background = "#D8D8D8";
constexpr const char* eq_background = "#C0C0C0";

// The order here is the keypad order that indexes refer to, so moving an entry changes what an
// index means. Cells must not overlap, because the neighbour search returns the first entry
// covering a cell: "0" spans columns 0 and 1, so the point key starts at column 2.
constexpr std::array<KeySpec, 24> button_array = {{
    {"7", 1, 0, 1, number_background, number_foreground},
    {"8", 1, 1, 1, number_background, number_foreground},
    {"9", 1, 2, 1, number_background, number_foreground},
    {keys::kBackspace, 1, 3, 1, ce_background, operator_foreground},
    {keys::kClear, 1, 4, 1, ce_background, operator_foreground},
    {"4", 2, 0, 1, number_background, number_foreground},
    {"5", 2, 1, 1, number_background, number_foreground},
    {"6", 2, 2, 1, number_background, number_foreground},
    {keys::kSquare, 2, 3, 1, operator_background, operator_foreground},
    {keys::kSquareRoot, 2, 4, 1, operator_background, operator_foreground},
    {"1", 3, 0, 1, number_background, number_foreground},
    {"2", 3, 1, 1, number_background, number_foreground},
    {"3", 3, 2, 1, number_background, number_foreground},
    {keys::kPower, 3, 3, 1, operator_background, operator_foreground},
    {keys::kRoot, 3, 4, 1, operator_background, operator_foreground},
    {"0", 4, 0, 2, number_background, number_foreground},
    {keys::kPoint, 4, 2, 1, number_background, number_foreground},
    {keys::kModulo, 4, 3, 1, operator_background, operator_foreground},
    {keys::kFactorial, 4, 4, 1, operator_background, operator_foreground},
    {keys::kDivide, 5, 0, 1, operator_background, operator_foreground},
    {keys::kTimes, 5, 1, 1, operator_background, operator_foreground},
    {keys::kMinus, 5, 2, 1, operator_background, operator_foreground},
    {keys::kPlus, 5, 3, 1, operator_background, operator_foreground},
    {keys::kEquals, 5, 4, 1, eq_background, operator_foreground},
}};

// Every key is a key value of the calculator, with its accessible name.
static_assert([] {
    // make_keypad dereferences the result of keys::find without a check, so a label outside the
    // vocabulary has to stop the build here.
    for (const KeySpec& spec : button_array)
        if (!keys::is_key(spec.label)) return false;
    return true;
}());

}  // namespace

std::vector<QPushButton*> make_keypad(QWidget& root, WeightedGridLayout& grid, QStyle& panel_style) {
    // Arial, or where it is not installed its metric twin Liberation Sans, named outright: Qt
    // takes the next family it has before fontconfig's Arial alias, and the next would
    // otherwise be the desktop's (Cantarell, a serif), whose wider "mod" runs over its face.
    // Neither has "⌫": DejaVu Sans, the package's other font, has it, and naming it spares the
    // search through every installed font for that one glyph.
    QFont button_font(QStringLiteral("Arial"), 20, QFont::Bold);
    button_font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    std::vector<QPushButton*> made;
    made.reserve(button_array.size());
    for (const KeySpec& spec : button_array) {
        auto* key = new QPushButton(&root);
        key->setObjectName(QLatin1String(kKeyObjectName));
        key->setText(to_qstring(spec.label));
        key->setAccessibleName(to_qstring(keys::find(spec.label)->name));
        key->setFont(button_font);
        key->setFocusPolicy(Qt::TabFocus);  // Tab reaches every key; a pointer press does not focus it
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // fills its cell
        QPalette palette = key->palette();
        palette.setColor(QPalette::Button, QColor(QLatin1String(spec.background)));
        palette.setColor(QPalette::ButtonText, QColor(QLatin1String(spec.foreground)));
        key->setPalette(palette);
        key->setStyle(&panel_style);
        grid.add_widget(key, spec.row, spec.column, spec.column_span, QMargins(2, 2, 2, 2));
        made.push_back(key);
    }
    return made;
}

// at() throws std::out_of_range for an index of 24 or more, here and in keypad_neighbour.
std::string_view keypad_value(std::size_t index) { return button_array.at(index).label; }

std::size_t keypad_neighbour(std::size_t index, Direction direction) {
    const KeySpec& from = button_array.at(index);
    int row = from.row;
    int column = from.column;  // a wide key moves up and down from its first column
    switch (direction) {
        case Direction::up: --row; break;
        case Direction::down: ++row; break;
        case Direction::left: --column; break;
        // Stepping by the span leaves a wide key in one move: from "0" the column becomes 0 + 2 =
        // 2, the point key, whereas a step of 1 would find "0" again.
        case Direction::right: column += from.column_span; break;
    }
    for (std::size_t i = 0; i < button_array.size(); ++i) {
        const KeySpec& k = button_array[i];
        // A wide key matches in each column it covers: down from "2" looks for row 4, column 1,
        // and "0" covers it because 0 <= 1 < 2.
        if (k.row == row && k.column <= column && column < k.column + k.column_span) return i;
    }
    // Beyond the edge no entry matches, such as row 0, row 6, column -1 or column 5, so the move
    // stays put instead of wrapping round.
    return index;
}

QPushButton* make_help_button(QWidget& root, QStyle& panel_style) {
    auto* help = new QPushButton(&root);
    help->setObjectName(QLatin1String(kHelpObjectName));
    help->setText(QStringLiteral("?"));
    help->setAccessibleName(QStringLiteral("help"));
    QFont help_font = QApplication::font();
    help_font.setPointSize(17);
    help_font.setBold(true);
    help->setFont(help_font);
    help->setFlat(true);
    // A flat button's panel is generally not painted while it is up, so the background fill
    // supplies the white face from the palette's Button colour.
    help->setAutoFillBackground(true);
    help->setFocusPolicy(Qt::TabFocus);
    QPalette palette = help->palette();
    palette.setColor(QPalette::Button, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x00));
    help->setPalette(palette);
    help->setStyle(&panel_style);  // for its focus ring
    help->raise();
    return help;
}

void fit_help_glyph(QPushButton& help, qreal device_ratio, int ring) {
    // Room on each side: the ring, one pixel of face, and one more for rounding to device pixels.
    const qreal margin = (ring + 2) / device_ratio;
    // The margin is converted from device pixels to the widget's own units: a ring of 2 at ratio 2
    // takes (2 + 2) / 2 = 2 units off each side.
    const QRectF room = QRectF(help.rect()).adjusted(margin, margin, -margin, -margin);
    QFont font = help.font();
    // Starting from 17 on each call, not from the current size, lets the glyph grow back when the
    // button gets larger. The first size that fits ends the loop; if none does, the font stays at
    // 6 points.
    for (int points = 17; points >= 6; --points) {
        font.setPointSize(points);
        // The style centres the text's line (ascent and descent) in the button; the glyph's
        // ink lies on its baseline.
        const QFontMetricsF metrics(font);
        const QRectF glyph = metrics.tightBoundingRect(QStringLiteral("?"));
        // The line box is centred first, then the ascent leads down to the baseline: with ascent
        // 20 and descent 6 it lies 20 - 13 = 7 below the middle.
        const qreal baseline =
            help.rect().center().y() + 0.5 - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent();
        const qreal left = help.rect().center().x() + 0.5 - metrics.horizontalAdvance(QStringLiteral("?")) / 2;
        // The tight rectangle is relative to the baseline origin, with a negative top for ink
        // above it, so adding the origin puts it in button coordinates.
        const QRectF ink(left + glyph.left(), baseline + glyph.top(), glyph.width(), glyph.height());
        if (room.contains(ink)) break;
    }
    if (font != help.font()) help.setFont(font);
}

}  // namespace calc
