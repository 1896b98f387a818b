#pragma once

#include <QListWidget>

// The page list. Taking the focus chooses no page: a list view would make its
// first row current on focus, and a current row is a page shown.
class PageList : public QListWidget
{
    Q_OBJECT
public:
    explicit PageList(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
