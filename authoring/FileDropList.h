#pragma once

#include <QListWidget>
#include <functional>

// A list box that takes files dropped on it from a file manager. It only
// reports them: its owner decides what becomes of them. The files are never
// moved, whatever the file manager proposes. Only the keyboard gives it a
// current row to frame: coming back to the window, after a message for instance,
// puts no frame on a row that nobody chose.
class FileDropList : public QListWidget
{
    Q_OBJECT
public:
    explicit FileDropList(QWidget *parent = nullptr);

    // Which local files a drop may bring; a drop with none of them is refused.
    void setFileTest(std::function<bool(const QString &path)> test);

signals:
    // The dropped files that passed the test, in the order they were dragged.
    void filesDropped(const QStringList &paths);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QStringList takenFiles(const QMimeData *data) const;
    // Copy or link, never move: a move would have the file manager delete the file.
    static bool takeWithoutMoving(QDropEvent *event);

    std::function<bool(const QString &)> m_test;
};
