// The about box, shown for ID_TRAY_ABOUT.
#include "about_dlg.h"
#include "tavro_mon.h"

void CTavroMon::OnAbout()
{
    // The box's own loop keeps dispatching this window's timers and the driver poll.
    CAboutDlg about;
    about.DoModal();
}
