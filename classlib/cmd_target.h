// The root of every class that has a message map.
#pragma once
#include "message_map.h"

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget &) = delete;
    CCmdTarget &operator=(const CCmdTarget &) = delete;

    virtual const AFX_MSGMAP *GetMessageMap() const;

    // Runs the map entry for command `id` with notification `code`; FALSE when none.
    virtual BOOL OnCmdMsg(UINT id, UINT code);

    // The first entry for `message` (and, for WM_COMMAND and reflected commands, `code`
    // and `id`) in this object's map or its bases' maps; nullptr when none.
    const AFX_MSGMAP_ENTRY *FindMessageEntry(UINT message, UINT code = 0, UINT id = 0) const;

protected:
    static const AFX_MSGMAP *GetThisMessageMap();
};
