#pragma once

#include <QFrame>
#include <QString>

namespace qv {

// The Install dialog's status line: one line of text in the dialog's font, vertically centred
// over the button face, in a sunken frame; a path too long for it loses its middle to an
// ellipsis, so that the drive and the last folder stay readable.
class CPathStatusLine final : public QFrame {
    Q_OBJECT
public:
    explicit CPathStatusLine(QWidget* parent = nullptr);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace qv
