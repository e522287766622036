#pragma once
// A frameless scroll area around a page's content: the content keeps at least its minimum
// size and scrolls when the page is smaller, instead of being squeezed until it overlaps.

#include <QScrollArea>

// Takes ownership of `content`. The area itself can shrink to almost nothing.
QScrollArea* OvNewScrollArea(QWidget* content);
