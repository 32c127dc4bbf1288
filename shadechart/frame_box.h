#pragma once

#include <QGroupBox>

namespace shadechart {

// A frame drawn flat in its own colours: the whole box in the palette's Window colour, an etched
// border, and the caption in the WindowText colour on the top border line, at the left. (The
// desktop styles shade a group box's inside, which would change the frame's exact colour.)
class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace shadechart
