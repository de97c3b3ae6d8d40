// SPDX-License-Identifier: GPL-3.0-or-later
// A grid layout that gives every row and column the size its widgets ask for and then
// shares out the space beyond that, or the shortfall, in proportion to row and column weights.
#pragma once

#include <QLayout>
#include <QMargins>
#include <vector>

namespace calc {

class WeightedGridLayout : public QLayout {
public:
    WeightedGridLayout(QWidget* parent, int rows, int columns);
    ~WeightedGridLayout() override;
    WeightedGridLayout(const WeightedGridLayout&) = delete;
    WeightedGridLayout& operator=(const WeightedGridLayout&) = delete;

    void set_row_weight(int row, int weight);
    void set_column_weight(int column, int weight);
    // Places w in a cell, `pad` being the outer margin it keeps from the cell's edges.
    void add_widget(QWidget* w, int row, int column, int column_span, QMargins pad);

    // Sizes of the slots: each request plus its weighted share of total - sum(requests),
    // never below zero.
    static std::vector<int> distribute(const std::vector<int>& requests, const std::vector<int>& weights, int total);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Cell {
        QLayoutItem* item;
        int row;
        int column;
        int column_span;
        QMargins pad;
    };
    std::vector<int> row_requests() const;
    std::vector<int> column_requests() const;

    std::vector<Cell> cells_;
    std::vector<int> row_weights_;
    std::vector<int> column_weights_;
};

}  // namespace calc
