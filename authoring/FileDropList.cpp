/*
 * Filters the files of a drag through a test the owner supplies and emits the accepted paths as a
 * signal. Enter, move and drop events run the same two checks, takenFiles() for the paths and
 * takeWithoutMoving() for the action, so the pointer's feedback agrees with what a drop will do.
 * The focus handler works apart from this and takes back a current row set by the base class.
 */
#include "FileDropList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMimeData>
#include <QUrl>

FileDropList::FileDropList(QWidget *parent)
    : QListWidget(parent)
{
    setAcceptDrops(true);
    // The viewport covers the rows and is where drag events arrive, so it has to accept drops as
    // well.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
}

void FileDropList::setFileTest(std::function<bool(const QString &path)> test)
{
    m_test = std::move(test);
}

QStringList FileDropList::takenFiles(const QMimeData *data) const
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (!QFileInfo(path).isFile())
            continue;
        // With no test set, every existing local file is taken.
        if (m_test && !m_test(path))
            continue;
        files.append(path);
    }
    return files;
}

bool FileDropList::takeWithoutMoving(QDropEvent *event)
{
    const Qt::DropActions possible = event->possibleActions();
    if (possible & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (possible & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    // accept() keeps the action set above; acceptProposedAction() would bring back the source's
    // proposal, which may be a move.
    event->accept();
    return true;
}

void FileDropList::dragEnterEvent(QDragEnterEvent *event)
{
    if (takenFiles(event->mimeData()).isEmpty() || !takeWithoutMoving(event))
        event->ignore();
}

void FileDropList::dragMoveEvent(QDragMoveEvent *event)
{
    // The whole list is one target; rows play no part.
    if (takenFiles(event->mimeData()).isEmpty() || !takeWithoutMoving(event))
        event->ignore();
}

void FileDropList::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void FileDropList::dropEvent(QDropEvent *event)
{
    const QStringList files = takenFiles(event->mimeData());
    if (files.isEmpty() || !takeWithoutMoving(event)) {
        event->ignore();
        return;
    }
    // Reported once the drop is over: what the owner does may ask questions, and the
    // file manager should not wait on them.
    QMetaObject::invokeMethod(
        this, [this, files] { emit filesDropped(files); }, Qt::QueuedConnection);
}

void FileDropList::focusInEvent(QFocusEvent *event)
{
    // Read before the base class runs, since that call may itself make a row current.
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason;
    // The view makes the first row current on any focus but a click's.
    if (!hadCurrent && !keyboard && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}
