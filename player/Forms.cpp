#include "Forms.h"

#include "frmBK.h"
#include "frmMain.h"
#include "frmVedio.h"

#include <QPointer>

namespace {

template<typename Form> QPointer<Form> &slot()
{
    static QPointer<Form> form;
    return form;
}

template<typename Form> Form *load()
{
    if (!slot<Form>())
        slot<Form>() = new Form;
    return slot<Form>();
}

template<typename Form> void unload()
{
    delete slot<Form>().data();
}

} // namespace

namespace Forms {

frmMain *main()
{
    return load<frmMain>();
}
frmBK *backdrop()
{
    return load<frmBK>();
}
frmVedio *video()
{
    return load<frmVedio>();
}

bool mainExists()
{
    return !slot<frmMain>().isNull();
}
bool backdropExists()
{
    return !slot<frmBK>().isNull();
}
bool videoExists()
{
    return !slot<frmVedio>().isNull();
}

void unloadMain()
{
    unload<frmMain>();
}
void unloadBackdrop()
{
    unload<frmBK>();
}
void unloadVideo()
{
    unload<frmVedio>();
}

void unloadVideoLater()
{
    if (frmVedio *video = slot<frmVedio>())
        video->deleteLater();
}

} // namespace Forms
