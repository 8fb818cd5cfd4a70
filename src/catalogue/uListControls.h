#pragma once

#include <functional>
#include <initializer_list>
#include <QLabel>

class QGroupBox;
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

// The "Manage" box of a catalogue window: its links one under the other.
QGroupBox* NewManageBox(QWidget* Parent, std::initializer_list<QWidget*> Links);
