/*
 * Message-map lookup: each map links to its base class's map through pfnGetBaseMap, and
 * FindMessageEntry walks from the most derived map up to the root, scanning each table until its
 * null-thunk terminator; OnCmdMsg runs the first command entry found.
 */
#include "cmd_target.h"

const AFX_MSGMAP *CCmdTarget::GetThisMessageMap()
{
    // The root map has only the terminator and no base map, so every walk ends here.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP *CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY *CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const
{
    const bool isCommand = message == WM_COMMAND;
    const bool isReflectedCommand = message == WM_REFLECT_BASE + WM_COMMAND;
    for (const AFX_MSGMAP *map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY *entry = map->lpEntries; entry->thunk; ++entry) {
            if (entry->message != message) continue;
            // An entry with firstId 100 and lastId 110 takes id 105 but not id 111; reflected
            // commands match on code alone.
            if (isCommand && (entry->code != code || id < entry->firstId || id > entry->lastId)) continue;
            if (isReflectedCommand && entry->code != code) continue;
            return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code)
{
    const AFX_MSGMAP_ENTRY *entry = FindMessageEntry(WM_COMMAND, code, id);
    if (!entry) return FALSE;
    entry->thunk(this, id, 0);
    return TRUE;
}
