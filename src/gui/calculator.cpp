/*
 * Builds the calculator's window in Qt and turns pointer clicks and typed keys into an edited
 * expression and requests for computation. Buttons and the event filter both end in click(), which
 * picks a handler; the handlers work on shared state (typed operand, first operand, pending
 * operator, expression text) and pass a Payload to the callback given at construction. A state
 * change reaches the screen through update_display(), which starts a short timer; when it fires,
 * the text is chosen from the state, shortened to the display's capacity and shown. The grid must
 * exist before the widgets, and the widgets before the bindings.
 */
#include "gui/calculator.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdio>

#include "gui/notation.h"
#include "gui/utf8.h"
#include "gui/weighted_grid.h"
#include "numbers/text.h"

namespace calc {

namespace {

// Wait between a state change and its showing. Each update_display() restarts it, so changes less
// than 20 ms apart end in one refresh.
constexpr int kRefreshDelayMs = 20;
// Characters allowed when the width gives no usable measure; also the floor under every measured
// capacity.
constexpr int kDefaultCapacity = 20;

// The binary operators as they end an expression, tested in this order.
constexpr std::array<std::string_view, 7> kTrailingOperators = {"+", "-", "\u00D7", "\u00F7", "mod",
                                                                 "x\u207F", "\u207F\u221A"};
// The operator tables must spell each operator exactly as button_array and key_value() do, because
// click() finds the handler by comparing these strings. A value that matches no test there is
// ignored silently.
constexpr std::array<std::string_view, 3> kUnaryOperators = {"x\u00B2", "\u221A", "x!"};

bool is_binary_operator(std::string_view v) {
    return std::find(kTrailingOperators.begin(), kTrailingOperators.end(), v) != kTrailingOperators.end();
}

bool is_unary_operator(std::string_view v) {
    return std::find(kUnaryOperators.begin(), kUnaryOperators.end(), v) != kUnaryOperators.end();
}

// The size test comes first, so an empty value is never indexed and longer labels such as "mod" or
// the multi-byte "×" are turned away.
bool is_digit_key(std::string_view v) { return v.size() == 1 && v[0] >= '0' && v[0] <= '9'; }

// One key of the pad. The label is both the face of the button and the value sent to click(), so
// changing it also changes which handler the key reaches. Key rows start at 1 because row 0 of the
// grid holds the display.
struct KeySpec {
    const char* label;
    const char* accessible_name;  // what the key does, for a person who cannot see the label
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

// The "0" key spans columns 0 and 1, so row 4 has four entries and the other four rows have five,
// 24 in all. Moving or widening a key means keeping the cells of its row free of overlap by hand.
constexpr std::array<KeySpec, 24> button_array = {{
    {"7", "seven", 1, 0, 1, number_background, number_foreground},
    {"8", "eight", 1, 1, 1, number_background, number_foreground},
    {"9", "nine", 1, 2, 1, number_background, number_foreground},
    {"\u232B", "backspace", 1, 3, 1, ce_background, operator_foreground},
    {"CE", "clear", 1, 4, 1, ce_background, operator_foreground},
    {"4", "four", 2, 0, 1, number_background, number_foreground},
    {"5", "five", 2, 1, 1, number_background, number_foreground},
    {"6", "six", 2, 2, 1, number_background, number_foreground},
    {"x\u00B2", "square", 2, 3, 1, operator_background, operator_foreground},
    {"\u221A", "square root", 2, 4, 1, operator_background, operator_foreground},
    {"1", "one", 3, 0, 1, number_background, number_foreground},
    {"2", "two", 3, 1, 1, number_background, number_foreground},
    {"3", "three", 3, 2, 1, number_background, number_foreground},
    {"x\u207F", "power", 3, 3, 1, operator_background, operator_foreground},
    {"\u207F\u221A", "root", 3, 4, 1, operator_background, operator_foreground},
    {"0", "zero", 4, 0, 2, number_background, number_foreground},
    {".", "decimal point", 4, 2, 1, number_background, number_foreground},
    {"mod", "modulo", 4, 3, 1, operator_background, operator_foreground},
    {"x!", "factorial", 4, 4, 1, operator_background, operator_foreground},
    {"\u00F7", "divide", 5, 0, 1, operator_background, operator_foreground},
    {"\u00D7", "multiply", 5, 1, 1, operator_background, operator_foreground},
    {"-", "minus", 5, 2, 1, operator_background, operator_foreground},
    {"+", "plus", 5, 3, 1, operator_background, operator_foreground},
    {"=", "equals", 5, 4, 1, eq_background, operator_foreground},
}};

constexpr const char* message_title = "Help";
constexpr const char* message_content =
    "Basic Calculations\n"
    "    -To perform basic calculations, you can either use the \n"
    "        on-screen number pad or your keyboard to type in the \n"
    "        calculation.\n"
    "    -The operations are performed automatically after pressing\n"
    "        another operation button.\n"
    "\n"
    "Advanced Calculations\n"
    "    - The x\u00B2 button will raise the number provided to the \n"
    "        second power.\n"
    "    - The \u221A button will calculate the square root of the \n"
    "        number.\n"
    "    - To use the x\u207F function, first specify the \u201Cx\u201D (the base),\n"
    "        then press the x\u207F button, input the \u201Cn\u201D (exponent) and finally\n"
    "        press \u201C=\u201D to calculate the result.\n"
    "    - For the n\u221Ax, input the \u201Cn\u201D (the degree) first, press \u207F\u221A, then the \u201Cx\u201D.\n"
    "    - To calculate the modulo (x mod y) (remainder after\n"
    "        division), first type in the numerator, then press \n"
    "        \u201Cmodulo\u201D, type in the denominator and press \u201C=\u201D.\n"
    "    - To calculate the factorial of a number, (x!) , first input x \n"
    "        and then press the factorial button.";

// The key value of a key press, or nothing for a key without a binding. Keypad and main
// keyboard keys of the same symbol share a value, so the keypad modifier does not matter.
std::optional<std::string_view> key_value(const QKeyEvent& e) {
    static constexpr std::array<std::string_view, 10> digits = {"0", "1", "2", "3", "4",
                                                                "5", "6", "7", "8", "9"};
    const int k = e.key();
    // Qt numbers the digit keys consecutively, so Key_7 minus Key_0 gives index 7 and the text
    // "7". The views point at string literals and stay valid after the return.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return digits[static_cast<std::size_t>(k - Qt::Key_0)];
    switch (k) {
        case Qt::Key_Plus: return "+";
        case Qt::Key_Minus: return "-";
        case Qt::Key_Asterisk: return "\u00D7";
        case Qt::Key_Slash: return "\u00F7";
        case Qt::Key_Period: return ".";
        case Qt::Key_Return:
        case Qt::Key_Enter: return "=";
        case Qt::Key_Backspace: return "\u232B";
        case Qt::Key_Escape: return "CE";
        default: return std::nullopt;
    }
}

// The window's bindings: keys, pointer presses, the display's focus and resizes.
class Bindings final : public QObject {
public:
    // Being a child of the window, the filter is deleted with it. It holds only a reference to the
    // calculator, which therefore has to live for as long as the window delivers events.
    explicit Bindings(Calculator& calculator) : QObject(&calculator.root), calculator_(calculator) {}

    // Returning true ends an event here; false lets it go on to the widget. Only key presses on
    // the window itself are consumed. Pointer, focus and resize events are passed on, so a button
    // still gets the very press that sent the focus back to the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (watched != &calculator_.root) break;
                if (const auto value = key_value(*static_cast<QKeyEvent*>(event))) calculator_.click(*value);
                return true;  // unbound keys have no effect at all
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) calculator_.root.setFocus();
                break;
            case QEvent::FocusIn:
                if (watched == calculator_.display) calculator_.root.setFocus();
                break;
            case QEvent::Resize:
                if (watched == calculator_.display) calculator_.characters_based_on_display();
                if (watched == &calculator_.root) place_help_button();
                break;
            default: break;
        }
        return false;
    }

private:
    // The "?" button keeps its place and size as fractions of the window.
    void place_help_button() {
        const QSize s = calculator_.root.size();
        // For a window of 380 by 550 this gives x 4 (3.8 rounded), y 22, width 19 and height 28
        // (27.5 rounded).
        const auto at = [](double fraction, int length) { return qRound(fraction * length); };
        calculator_.help_button->setGeometry(at(0.01, s.width()), at(0.04, s.height()), at(0.05, s.width()),
                                             at(0.05, s.height()));
    }

    Calculator& calculator_;
};

}  // namespace

// Capacity in characters, counted in widths of "0" after taking off 15 pixels. With a zero 18
// pixels wide, 735 pixels give 720 / 18 = 40, while 380 give 365 / 18 = 20. A width of 15 or less
// yields the default; an unusable zero width yields nothing, so that the caller can keep its old
// value.
std::optional<int> estimate_capacity(int width_px, int zero_px) {
    constexpr int buffer_px = 15;
    if (width_px <= buffer_px) return kDefaultCapacity;
    if (zero_px <= 0) return std::nullopt;
    return std::max(kDefaultCapacity, (width_px - buffer_px) / zero_px);
}

// Keeps the end of a long text, where typing takes place. With capacity 20, a text of 25
// characters becomes "..." and its last 17, again 20 in all. Lengths are counted in characters and
// not bytes, so "×" or "√" is not cut in half.
std::string shorten_for_display(const std::string& text, int capacity) {
    // Below 3 the unsigned n - 3 would wrap round to a huge number, so such capacities fall back
    // to the default. At exactly 3 only the dots remain.
    const auto n = static_cast<std::size_t>(capacity < 3 ? kDefaultCapacity : capacity);
    if (utf8::length(text) <= n) return text;
    return "..." + std::string(utf8::last(text, n - 3));
}

// The order matters: the display and the buttons are added to the grid made first, and the
// bindings are installed on widgets that must already exist. The last call queues the first
// refresh, which shows "0".
Calculator::Calculator(QWidget& root_window, RequestHandler handler)
    : root(root_window), operation_callback(std::move(handler)) {
    _configure_grid();
    _create_display();
    _create_button();
    _bind_keys();
    update_display();
}

Calculator::~Calculator() = default;

void Calculator::_configure_grid() {
    // Later steps fetch this grid through root.layout() and cast it without a check, so the window
    // must keep a layout of this type. Row 0 has weight 1 against 2 for each key row.
    auto* grid = new WeightedGridLayout(&root, 6, 5);
    grid->set_row_weight(0, 1);
    for (int row = 1; row <= 5; ++row) grid->set_row_weight(row, 2);
    for (int column = 0; column < 5; ++column) grid->set_column_weight(column, 1);
}

void Calculator::_create_display() {
    display = new QLineEdit(&root);
    display->setAccessibleName(QStringLiteral("Display"));
    QFont font = QApplication::font();
    font.setPointSize(25);
    display->setFont(font);
    display->setAlignment(Qt::AlignRight);
    display->setReadOnly(true);
    // The focus has to stay on the window, because the event filter acts on key presses only
    // there. For the same reason the buttons take no focus either.
    display->setFocusPolicy(Qt::NoFocus);
    display->setContextMenuPolicy(Qt::NoContextMenu);
    display->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // fills its cell
    QPalette palette = display->palette();
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0xA0, 0xA0, 0xA0));
    display->setPalette(palette);
    static_cast<WeightedGridLayout*>(root.layout())->add_widget(display, 0, 0, 5, QMargins(2, 10, 2, 10));
}

void Calculator::_create_button() {
    auto* grid = static_cast<WeightedGridLayout*>(root.layout());
    // Arial lacks "⌫": naming the application's own family as the next choice spares the
    // search through every installed font for that one glyph.
    QFont button_font(QStringLiteral("Arial"), 20, QFont::Bold);
    button_font.setFamilies({QStringLiteral("Arial"), QApplication::font().family()});
    _keys.reserve(button_array.size());
    for (const KeySpec& spec : button_array) {
        auto* key = new QPushButton(QString::fromUtf8(spec.label), &root);
        key->setAccessibleName(QString::fromLatin1(spec.accessible_name));
        key->setFont(button_font);
        key->setFocusPolicy(Qt::NoFocus);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // fills its cell
        QPalette palette = key->palette();
        palette.setColor(QPalette::Button, QColor(QLatin1String(spec.background)));
        palette.setColor(QPalette::ButtonText, QColor(QLatin1String(spec.foreground)));
        key->setPalette(palette);
        const std::string value = spec.label;
        // The lambda owns a copy of the label, so it does not depend on the loop variable. It also
        // captures the calculator itself, which must outlive the button's clicks.
        QObject::connect(key, &QPushButton::clicked, key, [this, value] { click(value); });
        grid->add_widget(key, spec.row, spec.column, spec.column_span, QMargins(2, 2, 2, 2));
        _keys.push_back(key);
    }

    // This button is not in the grid: the event filter sets its geometry at each resize of the
    // window. It lies in the area of the top row, hence the raise() below, which puts it above its
    // siblings.
    help_button = new QPushButton(QStringLiteral("?"), &root);
    help_button->setAccessibleName(QStringLiteral("help"));
    QFont help_font = QApplication::font();
    help_font.setPointSize(17);
    help_font.setBold(true);
    help_button->setFont(help_font);
    help_button->setFlat(true);
    help_button->setAutoFillBackground(true);
    help_button->setFocusPolicy(Qt::NoFocus);
    QPalette palette = help_button->palette();
    palette.setColor(QPalette::Button, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x00));
    help_button->setPalette(palette);
    help_button->raise();
    QObject::connect(help_button, &QPushButton::clicked, help_button, [this] { _show_help_message(); });
}

void Calculator::_bind_keys() {
    auto* bindings = new Bindings(*this);  // owned by the window
    // With the display and the buttons refusing focus, the window must accept it, or typed keys
    // would not arrive where the filter looks for them.
    root.setFocusPolicy(Qt::ClickFocus);
    root.installEventFilter(bindings);
    display->installEventFilter(bindings);
    help_button->installEventFilter(bindings);
    for (QPushButton* key : _keys) key->installEventFilter(bindings);
}

void Calculator::_show_help_message() {
    QMessageBox::information(&root, QString::fromUtf8(message_title), QString::fromUtf8(message_content));
}

// Common entry for buttons and keyboard. The handlers call the request callback directly, so a
// std::exception that leaves the callback is caught here too and shows as a UI error.
void Calculator::click(std::string_view value) {
    try {
        if (is_digit_key(value) || value == ".") {
            handle_digit_or_decimal(value);
        } else if (is_binary_operator(value)) {
            handle_binary_operator(value);
        } else if (is_unary_operator(value)) {
            handle_unary_operator(value);
        } else if (value == "=") {
            handle_equals();
        } else if (value == "CE") {
            clear_all_state();
        } else if (value == "\u232B") {
            handle_backspace();
        }
    } catch (const std::exception& e) {
        const std::string line =
            "Error during click handling for '" + std::string(value) + "': " + e.what() + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        // "Error: UI" stays shown until the next key; every state field starts afresh.
        expression_string = "Error: UI";
        current_input.clear();
        // Flushing acts only on a pending refresh, so one is queued first. The reset must come
        // last: the display text is read from expression_string, and clearing it earlier would
        // show "0" in place of the error.
        update_display();
        flush_display_update();
        _reset_state_fields();
    }
}

// Does not touch the display, which click() relies on to keep its error text visible.
// clear_all_state() is the form that also queues a refresh.
void Calculator::_reset_state_fields() {
    current_input.clear();
    operand1.reset();
    pending_operator.reset();
    waiting_for_operand2 = false;
    result_displayed = false;
    expression_string.clear();
}

void Calculator::clear_all_state() {
    _reset_state_fields();
    update_display();
}

void Calculator::update_display() {
    // _update_job is non-null exactly while a refresh is pending. The timer itself is made on the
    // first call and then reused.
    if (_update_job != nullptr) {
        _update_job->stop();
        _update_job = nullptr;
    }
    if (!_refresh_timer) {
        _refresh_timer = std::make_unique<QTimer>();
        _refresh_timer->setSingleShot(true);
        _refresh_timer->setTimerType(Qt::PreciseTimer);
        _refresh_timer->setInterval(kRefreshDelayMs);
        QObject::connect(_refresh_timer.get(), &QTimer::timeout, _refresh_timer.get(),
                         [this] { _perform_display_update(); });
    }
    _refresh_timer->start();
    _update_job = _refresh_timer.get();
}

// Shows a pending change at once instead of waiting for the timer, which is stopped so that the
// same change is not shown twice. Without a pending refresh it does nothing.
void Calculator::flush_display_update() {
    if (_update_job == nullptr) return;
    _update_job->stop();
    _perform_display_update();
}

// The expression wins over the typed operand, so during "5+3" the whole text is shown and not just
// "3". With both empty the display reads "0".
std::string Calculator::display_text() const {
    if (!expression_string.empty()) return expression_string;
    if (!current_input.empty()) return current_input;
    return "0";
}

void Calculator::_perform_display_update() {
    const QString text = QString::fromStdString(shorten_for_display(display_text(), calculated_max_len));
    display->setText(text);
    _update_job = nullptr;
    // Screen readers announce the new value.
    if (QAccessible::isActive()) {
        // The event carries the shortened text, the same one that the display shows.
        QAccessibleValueChangeEvent changed(display, text);
        QAccessible::updateAccessibility(&changed);
    }
}

void Calculator::characters_based_on_display() {
    const int width = display->width();
    const int zero_width = display->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const auto capacity = estimate_capacity(width, zero_width);
    // Without a usable measure the previous capacity stays in force. Otherwise the refresh below
    // shortens the current text anew for the new width.
    if (!capacity) return;
    calculated_max_len = *capacity;
    update_display();
}

std::string Calculator::_format_number_for_display(const std::optional<Number>& value) const {
    return value ? format_number_for_display(*value) : "0";
}

void Calculator::_send(const Payload& payload) {
    // With no handler set the request is dropped, while the caller's own state changes still take
    // place.
    if (operation_callback) operation_callback(payload);
}

// Digit entry and backspace.

void Calculator::handle_digit_or_decimal(std::string_view value) {
    // A digit or point after a result starts a new calculation instead of extending the shown
    // number.
    if (result_displayed) clear_all_state();
    const bool digit = value != ".";
    // Repeated zeros are swallowed, so "0" cannot grow into "00".
    if (value == "0" && current_input == "0") return;
    if (digit && current_input == "0") {
        current_input.clear();
        if (expression_string == "0" || expression_string.empty()) expression_string.clear();
    }
    if (!digit) {
        if (current_input.find('.') == std::string::npos) {
            // A point with no digit before it gets a zero: "" becomes "0." and "-" becomes "-0.".
            // A second point in the same operand adds nothing.
            const std::string_view append = current_input.empty() || current_input == "-" ? "0." : ".";
            current_input += append;
            expression_string += append;
        }
    } else {
        current_input += value;
        expression_string += value;
    }
    // The second operand has begun, so the next operator evaluates the pending one instead of
    // replacing it.
    waiting_for_operand2 = false;
    result_displayed = false;
    update_display();
}

// Undoes one step, tried in this order: a shown result is cleared whole, then the typed operand
// loses a character, then the pending operator goes, then the rest of the expression shrinks.
void Calculator::handle_backspace() {
    if (result_displayed) {
        clear_all_state();
        return;
    }
    if (!current_input.empty()) {
        utf8::drop_last(current_input);
        // The operand is the tail of the expression, so both lose their last character together:
        // "12+34" with operand "34" becomes "12+3" with "3".
        if (!expression_string.empty()) utf8::drop_last(expression_string);
    } else if (pending_operator && operand1) {
        // An operator goes in one step whatever its length: "5mod" loses three characters, "5×"
        // one.
        utf8::drop_last(expression_string, utf8::length(*pending_operator));
        pending_operator.reset();
        waiting_for_operand2 = false;
    } else if (!expression_string.empty()) {
        utf8::drop_last(expression_string);
        if (expression_string.empty()) {
            clear_all_state();
            return;
        }
    }
    update_display();
}

// Binary operators and equals.

void Calculator::handle_binary_operator(std::string_view op) {
    // Parsed once for the branches below, whose order decides the meaning of the key: sign,
    // cancelled sign, changed operator, chained operation, first operator.
    const std::optional<Number> value = to_number(current_input);
    const std::string key(op);

    if (key == "-" && current_input.empty() && !pending_operator && !result_displayed) {
        // With nothing entered, "-" is a sign and not an operator. Once an operator is pending,
        // the condition no longer holds, and "-" after "5×" replaces the "×".
        current_input = "-";
        expression_string += "-";
        update_display();
    } else if (key != "-" && current_input == "-") {
        // A lone sign has no number to work on, so the other operator only removes it and is not
        // itself recorded.
        current_input.clear();
        utf8::drop_last(expression_string);
        update_display();
    } else if (waiting_for_operand2 && current_input.empty() && operand1) {
        // The operator was pressed twice without an operand between, so the last one counts: "5+"
        // followed by "×" becomes "5×". The cut is in bytes, which is exact because the same bytes
        // were just matched.
        for (const std::string_view trailing : kTrailingOperators) {
            if (expression_string.ends_with(trailing)) {
                expression_string.resize(expression_string.size() - trailing.size());
                break;
            }
        }
        expression_string += key;
        pending_operator = key;
        update_display();
    } else if (operand1 && pending_operator && !waiting_for_operand2 && value) {
        // Chaining: "5+3" followed by "×" requests 5 + 3 with the text "5+3×" and leaves "×"
        // pending. The request is built before the fields it reads are reset, and sent last, so
        // nothing here overwrites what the callback writes into them.
        expression_string += key;
        const Payload request =
            Payload::binary(*operand1, *pending_operator, *value, convert_display_to_calc(expression_string));
        current_input.clear();
        operand1.reset();
        pending_operator = key;
        waiting_for_operand2 = true;
        result_displayed = false;
        update_display();
        _send(request);
    } else if (value) {
        // The expression restarts from the formatted number instead of the typed text, dropping
        // whatever was shown before it.
        expression_string = _format_number_for_display(value) + key;
        operand1 = value;
        pending_operator = key;
        current_input.clear();
        waiting_for_operand2 = true;
        result_displayed = false;
        update_display();
    }
}

void Calculator::handle_equals() {
    const std::optional<Number> value = to_number(current_input);
    if (current_input == "-") {
        clear_all_state();
        return;
    }
    if (operand1 && pending_operator) {
        if (!waiting_for_operand2 && value) {
            const Payload request = Payload::binary(*operand1, *pending_operator, *value,
                                                    convert_display_to_calc(expression_string + "="));
            // Cleared before sending and not touched after it, so an outcome that the callback
            // writes into current_input or expression_string survives. The lines at the end reset
            // only the operands' and operator's state.
            current_input.clear();
            _send(request);
        } else if (waiting_for_operand2) {
            // With the second operand missing, the first serves twice: "5+=" requests 5 + 5.
            const Payload request = Payload::binary(*operand1, *pending_operator, *operand1,
                                                    convert_display_to_calc(expression_string + "="));
            current_input.clear();
            _send(request);
        }
    } else if (!current_input.empty()) {
        if (value) {
            const Payload request = Payload::final_value(*value, convert_display_to_calc(current_input + "="));
            current_input.clear();
            _send(request);
        }
    } else {
        // Equals with nothing entered and no operation pending is answered as the value 0.
        _send(Payload::final_value(Integer(0), "0="));
    }
    operand1.reset();
    pending_operator.reset();
    waiting_for_operand2 = false;
    // Makes the next digit, point or backspace clear the result first.
    result_displayed = true;
}

// Unary operators.

void Calculator::handle_unary_operator(std::string_view op) {
    const std::string key(op);
    const std::string calc_op = convert_display_to_calc(key);

    // A unary key during a binary operation sends both in one request: "5+3" followed by "x²"
    // carries 5, "+", 3 and the unary operator. The text is rebuilt from the two numbers, with the
    // unary sign at its end.
    if (operand1 && pending_operator && !current_input.empty()) {
        if (const std::optional<Number> value = to_number(current_input)) {
            const std::string expression =
                _format_number_for_display(operand1) + *pending_operator + _format_number_for_display(value) + key;
            const Payload request = Payload::binary_unary_combined(*operand1, *pending_operator, *value, calc_op,
                                                                   convert_display_to_calc(expression));
            expression_string = expression;
            current_input.clear();
            // The combined request uses up the pending operation, so the operand and operator are
            // dropped before sending; a later "=" must not run them again.
            operand1.reset();
            pending_operator.reset();
            waiting_for_operand2 = false;
            result_displayed = false;
            update_display();
            _send(request);
            return;
        }
    }

    // A lone "-" is no operand. A shown result is admitted, but the value is still read from
    // current_input, so nothing is sent if that does not parse.
    const bool has_operand = (!current_input.empty() && current_input != "-") || result_displayed;
    if (has_operand) {
        if (const std::optional<Number> value = to_number(current_input)) {
            // The root sign goes before its operand, the others after it: "√9", but "9x!" and
            // "9x²".
            const std::string expression = key == "\u221A" ? key + current_input : current_input + key;
            const Payload request = Payload::unary(*value, calc_op, convert_display_to_calc(expression));
            current_input.clear();
            result_displayed = false;
            expression_string = expression;
            update_display();
            _send(request);
            return;
        }
    }

    // As with the binary operators, a sign without digits is removed and the key has no other
    // effect.
    if (current_input == "-") {
        current_input.clear();
        utf8::drop_last(expression_string);
        update_display();
    }
}

std::pair<std::unique_ptr<Calculator>, std::unique_ptr<QWidget>> create_calculator(RequestHandler handler) {
    auto root = std::make_unique<QWidget>();
    root->setWindowTitle(QStringLiteral("Calculator"));
    root->resize(380, 550);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    root->setPalette(palette);
    root->setMinimumSize(350, 400);
    auto calculator = std::make_unique<Calculator>(*root, std::move(handler));
    // Moving the pointers does not move the window, so the calculator's reference to it stays
    // valid. A pair destroys its second member first, so the window goes, with the buttons and
    // filter that call the calculator, before the calculator does; swapping the two would reverse
    // that.
    return {std::move(calculator), std::move(root)};
}

}  // namespace calc
