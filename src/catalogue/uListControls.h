#pragma once

#include <functional>
#include <QLabel>

class QTreeWidget;

// A label that reads and acts as a link: it runs OnClick when clicked while enabled.
class TLinkLabel : public QLabel {
public:
    TLinkLabel(const QString& Text, QWidget* Parent);

    std::function<void()> OnClick;
    // Paints the text in Colour, enabled or not.
    void SetColour(const QColor& Colour);

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;
};

// The blue gradient behind the lists of the catalogue windows, from left to right.
void ApplyListGradient(QTreeWidget* Tree);
