#pragma once

class QTreeWidget;

// Header clicks of a sortable result list: a click on the sort column's
// header reverses the order, a click on another header makes that column
// the sort column and keeps the order. Cells compare as texts, so "100"
// sorts before "20". Sorting itself is switched on by whoever fills the list.
void installHeaderSortRule(QTreeWidget *list);
