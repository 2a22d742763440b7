// The macro-key dialog's recorder: key presses and releases reported by the hook library
// become steps of the list, with the pauses between them when auto-delay is on; the
// loop-count and delay edits, and changing the pause of a delay item.
#include <cstring>
#include <cwchar>

#include "macro_dlg.h"
#include "macro_layout.h"

namespace {

DWORD StepData(const tagQ9_MACROINFO &element)
{
    DWORD data = 0;
    std::memcpy(&data, &element, sizeof data);
    return data;
}

DWORD DelayData(int units) { return static_cast<DWORD>(units) << 16; }

CString DelayText(int units)
{
    CString text;
    text.Format(L"%d ms", units * MACRO_DELAY_UNIT_MS);
    return text;
}

}  // namespace

bool CMacroDlg::EditHasFocus() const
{
    const HWND focus = ::GetFocus();
    return focus && (focus == m_editLoop.m_hWnd || focus == m_editDelay.m_hWnd);
}

bool CMacroDlg::IsNavigationKey(WPARAM vk)
{
    return vk == VK_TAB || vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN;
}

void CMacroDlg::FillStepList()
{
    m_stepList.ResetItems();
    for (POSITION pos = m_macroList.GetHeadPosition(); pos;) {
        const tagQ9_MACROINFO &element = m_macroList.GetNext(pos);
        const DWORD data = StepData(element);
        m_stepList.AddItem(element.flags & MACRO_FLAG_RELEASE ? MACRO_ITEM_RELEASE : MACRO_ITEM_PRESS, data);
        if (element.delay != 0) m_stepList.AddItem(MACRO_ITEM_DELAY, data);
    }
    const int count = m_stepList.GetCount();
    if (count > 0) m_stepList.SetCurSel(count - 1);
}

LRESULT CMacroDlg::OnHookKeyEvent(WPARAM wParam, LPARAM lParam)
{
    const std::uint32_t now = ::GetTickCount();
    const bool release = (lParam & HOOK_FLAG_RELEASE) != 0;
    // A key pressed for another window (held as this one opened or as the file dialog
    // ended) counts for nothing up to its release, wherever the focus has gone since, so
    // it is asked first; digits typed into the edits are not steps.
    if (CHeldKeyFilter::TakesReportedKey(m_hWnd, wParam, release) || EditHasFocus()) {
        m_lastTick = now;
        m_lastVk = 0;
        return 0;
    }
    if (m_keyFunc.funcMode == MACROKEY_MODE_KEY) {
        if (!release) {
            m_newKey = static_cast<std::uint32_t>(wParam);
            InvalidateArea(MACRO_NEW_NAME_AREA);
        }
        m_lastTick = now;
        m_lastVk = 0;
        return 0;
    }

    // A held key repeats its press: the pause is measured from the first one.
    if (static_cast<std::int32_t>(wParam) == m_lastVk && static_cast<std::int32_t>(lParam) == m_lastFlags) {
        if (m_lastVk == 0) m_lastTick = now;
        return 0;
    }
    if (m_stepList.GetKeyItemCount() >= MACRO_MAX_STEPS) {
        m_lastTick = now;
        m_lastVk = 0;
        return 0;
    }
    if (m_recordedInThisRun && m_stepList.GetCount() > 0 && m_btnAutoDelay.checked) {
        const int units = PauseDelayUnits(now, m_lastTick);
        if (units != 0) m_stepList.AddItem(MACRO_ITEM_DELAY, DelayData(units));
    }
    const tagQ9_MACROINFO element{static_cast<std::uint8_t>(wParam & 0xFF),
                                  static_cast<std::uint8_t>(lParam & MACRO_FLAG_RELEASE), 0};
    m_stepList.AddItem(release ? MACRO_ITEM_RELEASE : MACRO_ITEM_PRESS, StepData(element));
    m_lastTick = now;
    m_lastFlags = static_cast<std::int32_t>(lParam);
    m_lastVk = static_cast<std::int32_t>(wParam);
    m_recordedInThisRun = true;
    return 1;
}

void CMacroDlg::OnSetDelay()
{
    const int units = EditValue(m_editDelay);
    const CString text = DelayText(units);
    const int selection = m_stepList.GetCurSel();
    if (selection < 0) return;
    const auto position = reinterpret_cast<POSITION>(m_stepList.GetItemData(selection));
    if (!position) return;
    tag_ListBoxExITEM &item = m_stepList.items.GetAt(position);
    if (item.type != MACRO_ITEM_DELAY) return;
    item.data = (item.data & 0xFFFF) | DelayData(units);
    m_stepList.DeleteString(selection);
    m_stepList.InsertString(selection, text);
    m_stepList.SetItemData(selection, reinterpret_cast<DWORD_PTR>(position));
    m_stepList.SetCurSel(selection);
}

int CMacroDlg::EditValue(const CEdit &edit)
{
    const CString text = edit.GetWindowText();
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

void CMacroDlg::KeepEditWithin(CEdit &edit, int low, int high)
{
    const int value = EditValue(edit);
    if (value >= low && value <= high) return;
    CString text;
    text.Format(L"%d", value < low ? low : high);
    edit.SetWindowText(text);  // raises EN_CHANGE once more, now in range
    // The new text leaves the caret in front of it, where the next digit would join the
    // corrected number; selected, the number is replaced by the next digit instead.
    edit.SetSel(0, -1);
}

void CMacroDlg::OnEnChangeLoopCount() { KeepEditWithin(m_editLoop, 0, MACRO_MAX_LOOP); }

void CMacroDlg::OnEnChangeDelay() { KeepEditWithin(m_editDelay, 1, MACRO_MAX_DELAY); }
