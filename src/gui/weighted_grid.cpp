// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/weighted_grid.h"

#include <QWidget>
#include <algorithm>
#include <numeric>

namespace calc {

// Weights start at zero, and a slot of zero weight keeps exactly the size it requests, whatever
// space is over or short.
WeightedGridLayout::WeightedGridLayout(QWidget* parent, int rows, int columns)
    : QLayout(parent),
      row_weights_(static_cast<std::size_t>(rows), 0),
      column_weights_(static_cast<std::size_t>(columns), 0) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// The layout owns its items but not the widgets in them, which belong to their parent widget.
WeightedGridLayout::~WeightedGridLayout() {
    for (const Cell& c : cells_) delete c.item;
}

void WeightedGridLayout::set_row_weight(int row, int weight) {
    row_weights_.at(static_cast<std::size_t>(row)) = weight;
}

void WeightedGridLayout::set_column_weight(int column, int weight) {
    column_weights_.at(static_cast<std::size_t>(column)) = weight;
}

void WeightedGridLayout::add_widget(QWidget* w, int row, int column, int column_span, QMargins pad) {
    // Makes w a child of the widget this layout is installed on, which the layout needs before it
    // can place it.
    addChildWidget(w);
    cells_.push_back({new QWidgetItem(w), row, column, column_span, pad});
    invalidate();
}

// QLayout's general entry carries no position, so the item lands in the top left cell, without a
// pad.
void WeightedGridLayout::addItem(QLayoutItem* item) { cells_.push_back({item, 0, 0, 1, {}}); }

QLayoutItem* WeightedGridLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? cells_[static_cast<std::size_t>(index)].item : nullptr;
}

// The item passes to the caller, who must delete it: the destructor no longer sees it.
QLayoutItem* WeightedGridLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = cells_[static_cast<std::size_t>(index)].item;
    cells_.erase(cells_.begin() + index);
    return item;
}

int WeightedGridLayout::count() const { return static_cast<int>(cells_.size()); }

// A row asks for its tallest item, pads included; a row without items asks for 0.
std::vector<int> WeightedGridLayout::row_requests() const {
    std::vector<int> req(row_weights_.size(), 0);
    for (const Cell& c : cells_) {
        const int h = c.item->sizeHint().height() + c.pad.top() + c.pad.bottom();
        auto& r = req.at(static_cast<std::size_t>(c.row));
        r = std::max(r, h);
    }
    return req;
}

std::vector<int> WeightedGridLayout::column_requests() const {
    // Spanning widgets ask for nothing: every column of this calculator has a single-cell key.
    std::vector<int> req(column_weights_.size(), 0);
    for (const Cell& c : cells_) {
        if (c.column_span != 1) continue;
        const int w = c.item->sizeHint().width() + c.pad.left() + c.pad.right();
        auto& r = req.at(static_cast<std::size_t>(c.column));
        r = std::max(r, w);
    }
    return req;
}

// Growing: requests {10, 20}, weights {1, 2} and total 40 leave 10 to share. The running totals
// are 10*1/3 = 3 and 10*3/3 = 10, so the shares are 3 and 7 and the sizes {13, 27}. Shrinking:
// requests {2, 20}, equal weights and total 10 leave -12. The first slot can give only 2 of its 6,
// the second gives 6, and the next pass takes the remaining 4 from the second: {0, 10}.
std::vector<int> WeightedGridLayout::distribute(const std::vector<int>& requests, const std::vector<int>& weights,
                                                int total) {
    std::vector<int> sizes = requests;
    int left = total - std::accumulate(requests.begin(), requests.end(), 0);
    // Shares are cut from a running total so that they add up exactly; when shrinking,
    // slots that reach zero drop out and the rest is shared again.
    while (left != 0) {
        long long weight_sum = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (weights[i] > 0 && (left > 0 || sizes[i] > 0)) weight_sum += weights[i];
        // No slot can change any more, so the sizes may not add up to total.
        if (weight_sum == 0) break;
        long long running = 0;
        int given_before = 0;
        int handed_out = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (weights[i] <= 0 || (left < 0 && sizes[i] <= 0)) continue;
            running += weights[i];
            // The product is taken in 64 bits so that it can't overflow an int. At the last slot
            // taking part, running equals weight_sum, so upto is exactly left.
            const auto upto = static_cast<int>(static_cast<long long>(left) * running / weight_sum);
            int share = upto - given_before;
            given_before = upto;
            // What a slot can't give up stays in left for the next pass.
            if (sizes[i] + share < 0) share = -sizes[i];
            sizes[i] += share;
            handed_out += share;
        }
        if (handed_out == 0) break;
        left -= handed_out;
    }
    return sizes;
}

// At this size the requests fill the area exactly and distribute() has nothing to share.
QSize WeightedGridLayout::sizeHint() const {
    const auto rows = row_requests();
    const auto columns = column_requests();
    const QMargins m = contentsMargins();
    return {std::accumulate(columns.begin(), columns.end(), 0) + m.left() + m.right(),
            std::accumulate(rows.begin(), rows.end(), 0) + m.top() + m.bottom()};
}

// The layout sets no lower bound of its own: below the size hint, setGeometry() shrinks the slots
// instead.
QSize WeightedGridLayout::minimumSize() const { return {0, 0}; }

void WeightedGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const auto heights = distribute(row_requests(), row_weights_, area.height());
    const auto widths = distribute(column_requests(), column_weights_, area.width());
    // Slot i runs from edge i up to edge i + 1, so neighbours meet without gaps or overlaps.
    std::vector<int> ys(heights.size() + 1, area.top());
    std::vector<int> xs(widths.size() + 1, area.left());
    for (std::size_t i = 0; i < heights.size(); ++i) ys[i + 1] = ys[i] + heights[i];
    for (std::size_t i = 0; i < widths.size(); ++i) xs[i + 1] = xs[i] + widths[i];
    for (const Cell& c : cells_) {
        const auto col = static_cast<std::size_t>(c.column);
        const auto row = static_cast<std::size_t>(c.row);
        // QRect's bottom right corner is inclusive, hence the - 1. A span ends at the edge after
        // its last column, so column + column_span must not exceed the number of columns.
        const QRect cell(QPoint(xs[col], ys[row]),
                         QPoint(xs[col + static_cast<std::size_t>(c.column_span)] - 1, ys[row + 1] - 1));
        // A cell smaller than its pads leaves the widget no room, not a negative size.
        QRect inside = cell.marginsRemoved(c.pad);
        inside.setSize(inside.size().expandedTo(QSize(0, 0)));
        c.item->setGeometry(inside);
    }
}

}  // namespace calc
