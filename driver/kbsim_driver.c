/* Simulated keyboard: a kernel-mode driver that answers the keyboard's control codes
   from memory, so the programs can be exercised without the hardware. */
#include <ntddk.h>
#include "kbsim_protocol.h"

/* The keyboard's own control codes. Only codes listed in g_shapes are answered; anything else gets
   STATUS_INVALID_DEVICE_REQUEST with no log entry. */
#define KB_REGISTER_MONITOR   0x222400u
#define KB_UNREGISTER_MONITOR 0x222404u
#define KB_GET_EVENT          0x222408u
#define KB_GET_KEY_TABLE      0x222414u
#define KB_SELECT_PROFILE     0x222418u
#define KB_SET_KEY_TABLE      0x22201Cu
#define KB_ACTIVATE_PROFILE   0x222444u
#define KB_SET_MODE           0x22248Cu
#define KB_GET_MODE           0x222490u
#define KB_GET_ACTIVE_PROFILE 0x222494u
#define KB_SET_MACRO_DATA     0x222498u
#define KB_GET_MACRO_DATA     0x22249Cu

#include "kbsim_default_table.h"

/* The exact input and output byte counts a code must arrive with; KeyboardRequest refuses any
   other length. */
typedef struct REQUEST_SHAPE { ULONG code, in, out; } REQUEST_SHAPE;

static const REQUEST_SHAPE g_shapes[] = {
    { KB_REGISTER_MONITOR,   4, 0 },
    { KB_UNREGISTER_MONITOR, 0, 0 },
    { KB_GET_EVENT,          4, 4 },
    { KB_GET_KEY_TABLE,      0, KBSIM_KEYTABLE_BYTES },
    { KB_SELECT_PROFILE,     1, 0 },
    { KB_SET_KEY_TABLE,      KBSIM_KEYTABLE_BYTES, 0 },
    { KB_ACTIVATE_PROFILE,   1, 0 },
    { KB_SET_MODE,           1, 0 },
    { KB_GET_MODE,           0, 1 },
    { KB_GET_ACTIVE_PROFILE, 0, 1 },
    { KB_SET_MACRO_DATA,     KBSIM_MACRODATA_BYTES, 0 },
    { KB_GET_MACRO_DATA,     0, KBSIM_MACRODATA_BYTES },
};

static KBSIM_STATE   g_state;
static KBSIM_FAILURE g_failure;
/* Matching requests counted since the failure was set or last fired. */
static ULONG         g_failureSeen;
static UCHAR         g_log[KBSIM_LOG_CAPACITY];
/* Bytes used in g_log, with records packed back to back. */
static ULONG         g_logBytes;
static ULONG         g_holdEvent;  /* a keyboard that repeats its last event on every poll */
/* Held around every request of both devices and around a keyboard open, so the state, log and
   counters never see two requests at once. */
static KMUTEX        g_lock;
static PDEVICE_OBJECT g_device;   /* the keyboard's own: \\.\tvq9kb */
static const WCHAR   g_deviceName[] = L"\\Device\\tvq9kb";
static const WCHAR   g_deviceLink[] = L"\\DosDevices\\tvq9kb";
static PDEVICE_OBJECT g_control;  /* the simulation's private requests: \\.\tvq9kbsim */
static BOOLEAN       g_unplugged;
/* Counts the unplugs: a handle remembers the count it was opened under and is dead once
   the keyboard has been unplugged after that. */
static ULONG_PTR     g_plugCount;

/* The start state: profile 1 selected and active, mode 0, and every profile's key table copied
   from g_defaultKeyTable with zero macro data. It has no pending event, log, injected failure or
   held event. g_unplugged and g_plugCount are left alone, so a reset keeps the plug as it is. */
static void ResetState(void)
{
    ULONG p;
    RtlZeroMemory(&g_state, sizeof g_state);
    g_state.mode = 0;
    g_state.selected = 1;
    g_state.active = 1;
    for (p = 0; p < KBSIM_PROFILE_COUNT; ++p)
        RtlCopyMemory(g_state.profiles[p].keyTable, g_defaultKeyTable, KBSIM_KEYTABLE_BYTES);
    RtlZeroMemory(&g_failure, sizeof g_failure);
    g_failureSeen = 0;
    g_logBytes = 0;
    g_holdEvent = 0;
}

static const REQUEST_SHAPE *FindShape(ULONG code)
{
    ULONG i;
    for (i = 0; i < sizeof g_shapes / sizeof g_shapes[0]; ++i)
        if (g_shapes[i].code == code) return &g_shapes[i];
    return NULL;
}

static void AppendLog(ULONG code, BOOLEAN failed, const UCHAR *input, ULONG inputBytes)
{
    KBSIM_LOG_RECORD record;
    /* A record that would not fit whole is dropped, so a full log stops growing but stays
       parseable. For example, with 1048570 bytes used, even a 12-byte record with no input is
       dropped. */
    if (g_logBytes + sizeof record + inputBytes > KBSIM_LOG_CAPACITY) return;
    record.code = code;
    record.failed = failed ? 1 : 0;
    record.inputBytes = inputBytes;
    RtlCopyMemory(g_log + g_logBytes, &record, sizeof record);
    g_logBytes += sizeof record;
    if (inputBytes) RtlCopyMemory(g_log + g_logBytes, input, inputBytes);
    g_logBytes += inputBytes;
}

/* Worked trace for code 0, nth 2, count 3: the first request only counts. The second fires,
   leaving count 2 and nth 1, and the third fires the same way, leaving count 1. The fourth fires
   and clears everything. Requests 2, 3 and 4 therefore fail. */
static BOOLEAN InjectedFailureHits(ULONG code)
{
    if (g_failure.nth == 0) return FALSE;
    if (g_failure.code != 0 && g_failure.code != code) return FALSE;
    if (++g_failureSeen < g_failure.nth) return FALSE;
    /* The failures that remain after this one fail the very next matching requests. */
    if (g_failure.count > 1) {
        --g_failure.count;
        g_failure.nth = 1;
        g_failureSeen = 0;
        return TRUE;
    }
    /* Clearing nth to 0 disarms the failure. Count 0 also ends here, so it acts as 1. */
    RtlZeroMemory(&g_failure, sizeof g_failure);
    g_failureSeen = 0;
    return TRUE;
}

static BOOLEAN ValidProfile(UCHAR p) { return p >= 1 && p <= KBSIM_PROFILE_COUNT; }

/* The keyboard's own interface. Returns the status; *written gets the output size. */
static NTSTATUS KeyboardRequest(ULONG code, UCHAR *buffer, ULONG inLen, ULONG outLen, ULONG_PTR *written)
{
    /* Checks run in order: known code, input length, output length, injected failure, then profile
       number. Every refusal except an unknown code is logged as failed. Only a request that passes
       all of them changes the state. */
    const REQUEST_SHAPE *shape = FindShape(code);
    KBSIM_PROFILE *selected;
    NTSTATUS status = STATUS_SUCCESS;

    if (!shape) return STATUS_INVALID_DEVICE_REQUEST;
    if (inLen != shape->in) {
        /* Input is logged only when shorter than 4096 bytes; a longer mismatched buffer leaves a
           record with no input. */
        AppendLog(code, TRUE, buffer, inLen < 4096 ? inLen : 0);
        return STATUS_INVALID_PARAMETER;
    }
    if (outLen != shape->out) {
        AppendLog(code, TRUE, buffer, inLen);
        /* Lengths must match exactly. Too short an output buffer gives STATUS_BUFFER_TOO_SMALL,
           and too long gives STATUS_INVALID_PARAMETER. */
        return outLen < shape->out ? STATUS_BUFFER_TOO_SMALL : STATUS_INVALID_PARAMETER;
    }
    /* The injected failure is checked before the profile number, so a request with a bad profile
       can still use up a planned failure. */
    if (InjectedFailureHits(code)) {
        AppendLog(code, TRUE, buffer, inLen);
        return STATUS_UNSUCCESSFUL;
    }
    if ((code == KB_SELECT_PROFILE || code == KB_ACTIVATE_PROFILE) && !ValidProfile(buffer[0])) {
        AppendLog(code, TRUE, buffer, inLen);
        return STATUS_INVALID_PARAMETER;
    }
    AppendLog(code, FALSE, buffer, inLen);

    /* The index assumes selected is in 1..3, which SELECT_PROFILE above and SET_STATE enforce. */
    selected = &g_state.profiles[g_state.selected - 1];
    switch (code) {
    case KB_REGISTER_MONITOR:   g_state.registered = 1; break;
    case KB_UNREGISTER_MONITOR: g_state.registered = 0; break;
    case KB_GET_EVENT:
        /* buffer holds both input and output, so the 4 input bytes are overwritten by the event.
           The event is consumed unless g_holdEvent is set. */
        RtlCopyMemory(buffer, &g_state.event, 4);
        if (!g_holdEvent) g_state.event = 0;
        break;
    case KB_GET_KEY_TABLE:      RtlCopyMemory(buffer, selected->keyTable, KBSIM_KEYTABLE_BYTES); break;
    case KB_SET_KEY_TABLE:      RtlCopyMemory(selected->keyTable, buffer, KBSIM_KEYTABLE_BYTES); break;
    case KB_GET_MACRO_DATA:     RtlCopyMemory(buffer, selected->macroData, KBSIM_MACRODATA_BYTES); break;
    case KB_SET_MACRO_DATA:     RtlCopyMemory(selected->macroData, buffer, KBSIM_MACRODATA_BYTES); break;
    /* selected picks the profile that the table and macro requests work on. active is a separate
       value, reported by GET_ACTIVE_PROFILE. */
    case KB_SELECT_PROFILE:     g_state.selected = buffer[0]; break;
    case KB_ACTIVATE_PROFILE:   g_state.active = buffer[0]; break;
    case KB_SET_MODE:           g_state.mode = buffer[0]; break;
    case KB_GET_MODE:           buffer[0] = g_state.mode; break;
    case KB_GET_ACTIVE_PROFILE: buffer[0] = g_state.active; break;
    default:                    status = STATUS_INVALID_DEVICE_REQUEST; break;
    }
    /* written is set only on success, so a failed request returns no output bytes. */
    if (NT_SUCCESS(status)) *written = shape->out;
    return status;
}

/* Requests of the control device. They are neither logged nor subject to injected failures, and
   only INJECT depends on the plug. */
static NTSTATUS PrivateRequest(ULONG code, UCHAR *buffer, ULONG inLen, ULONG outLen, ULONG_PTR *written)
{
    switch (code) {
    case KBSIM_IOCTL_RESET:
        ResetState();
        return STATUS_SUCCESS;
    case KBSIM_IOCTL_GET_STATE:
        if (outLen < sizeof g_state) return STATUS_BUFFER_TOO_SMALL;
        RtlCopyMemory(buffer, &g_state, sizeof g_state);
        *written = sizeof g_state;
        return STATUS_SUCCESS;
    case KBSIM_IOCTL_SET_STATE:
        if (inLen != sizeof g_state) return STATUS_INVALID_PARAMETER;
        RtlCopyMemory(&g_state, buffer, sizeof g_state);
        /* Only selected is corrected, because KeyboardRequest indexes profiles by it. */
        if (!ValidProfile(g_state.selected)) g_state.selected = 1;
        return STATUS_SUCCESS;
    case KBSIM_IOCTL_INJECT: {
        ULONG value;
        if (inLen != 4) return STATUS_INVALID_PARAMETER;
        if (g_unplugged) return STATUS_DEVICE_NOT_CONNECTED;  /* no keys are pressed on a keyboard that is away */
        RtlCopyMemory(&value, buffer, 4);
        g_state.event = value;
        /* A profile key pressed on the keyboard switches its active profile first. */
        if (value >= 0x20F1 && value <= 0x20F3) g_state.active = (UCHAR)(value - 0x20F0);
        return STATUS_SUCCESS;
    }
    case KBSIM_IOCTL_FAIL:
        if (inLen != sizeof g_failure) return STATUS_INVALID_PARAMETER;
        RtlCopyMemory(&g_failure, buffer, sizeof g_failure);
        /* Counting restarts, so nth counts from the next matching request. */
        g_failureSeen = 0;
        return STATUS_SUCCESS;
    case KBSIM_IOCTL_GET_LOG: {
        ULONG offset, chunk;
        if (inLen != 4 || outLen < 4) return STATUS_INVALID_PARAMETER;
        RtlCopyMemory(&offset, buffer, 4);
        RtlCopyMemory(buffer, &g_logBytes, 4);
        /* Example: with 100 log bytes and offset 40, the chunk is 60, capped at outLen - 4. An
           offset at or past the end yields only the 4-byte total. */
        chunk = offset < g_logBytes ? g_logBytes - offset : 0;
        if (chunk > outLen - 4) chunk = outLen - 4;
        if (chunk) RtlCopyMemory(buffer + 4, g_log + offset, chunk);
        *written = 4 + chunk;
        return STATUS_SUCCESS;
    }
    case KBSIM_IOCTL_HOLD_EVENT:
        if (inLen != 4) return STATUS_INVALID_PARAMETER;
        /* Any non-zero value holds the event; ResetState clears it. */
        RtlCopyMemory(&g_holdEvent, buffer, 4);
        return STATUS_SUCCESS;
    case KBSIM_IOCTL_PLUG: {
        ULONG plugged;
        UNICODE_STRING name, link;
        if (inLen != 4) return STATUS_INVALID_PARAMETER;
        RtlCopyMemory(&plugged, buffer, 4);
        /* Only a change of plug state acts; asking for the current state again still succeeds and
           does nothing. */
        if (plugged && g_unplugged) {
            g_unplugged = FALSE;
            RtlInitUnicodeString(&name, g_deviceName);
            RtlInitUnicodeString(&link, g_deviceLink);
            /* The restored link makes the keyboard's device openable again. Earlier handles stay
               dead because g_plugCount keeps its raised value. */
            IoCreateSymbolicLink(&link, &name);
        } else if (!plugged && !g_unplugged) {
            /* Its name goes with it: an open fails as for a device that is not there (Wine
               does not hand a refused create back to the caller). */
            g_unplugged = TRUE;
            /* Every handle opened before now carries a smaller count, so HandleOutlivedTheKeyboard
               refuses it even after a later plug-in. For example, a handle opened under count 2
               stays refused once an unplug makes it 3. */
            ++g_plugCount;
            RtlInitUnicodeString(&link, g_deviceLink);
            IoDeleteSymbolicLink(&link);
            /* What the keyboard loses with its power; its profiles stay. */
            g_state.mode = 0;
            g_state.selected = g_state.active;
            g_state.registered = 0;
            g_state.event = 0;
        }
        return STATUS_SUCCESS;
    }
    case KBSIM_IOCTL_SET_ACTIVE:
        if (inLen != 1 || !ValidProfile(buffer[0])) return STATUS_INVALID_PARAMETER;
        g_state.active = buffer[0];
        return STATUS_SUCCESS;
    }
    return STATUS_INVALID_DEVICE_REQUEST;
}

/* Completes the IRP and returns the same status, so each dispatch routine ends in one call. */
static NTSTATUS CompleteRequest(PIRP irp, NTSTATUS status, ULONG_PTR written)
{
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = written;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

static NTSTATUS WINAPI DispatchCreate(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    if (device == g_device) {
        KeWaitForSingleObject(&g_lock, Executive, KernelMode, FALSE, NULL);
        /* Reading the count under g_lock orders the open against an unplug running in
           PrivateRequest. Control-device handles get no count, as they are never checked. */
        stack->FileObject->FsContext = (PVOID)g_plugCount;
        KeReleaseMutex(&g_lock, FALSE);
    }
    return CompleteRequest(irp, STATUS_SUCCESS, 0);
}

/* Serves both cleanup and close; FsContext holds only a number, so there is nothing to free. */
static NTSTATUS WINAPI DispatchClose(PDEVICE_OBJECT device, PIRP irp)
{
    (void)device;
    return CompleteRequest(irp, STATUS_SUCCESS, 0);
}

/* A handle of the keyboard's device opened before its last unplug. */
static BOOLEAN HandleOutlivedTheKeyboard(PIO_STACK_LOCATION stack)
{
    /* True for every handle while unplugged, and afterwards for any handle opened under an earlier
       count. */
    return g_unplugged || (ULONG_PTR)stack->FileObject->FsContext != g_plugCount;
}

static NTSTATUS WINAPI DispatchControl(PDEVICE_OBJECT device, PIRP irp)
{
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
    ULONG inLen = stack->Parameters.DeviceIoControl.InputBufferLength;
    ULONG outLen = stack->Parameters.DeviceIoControl.OutputBufferLength;
    UCHAR *buffer = (UCHAR *)irp->AssociatedIrp.SystemBuffer;
    ULONG_PTR written = 0;
    NTSTATUS status;

    KeWaitForSingleObject(&g_lock, Executive, KernelMode, FALSE, NULL);
    if (device == g_control) {
        status = PrivateRequest(code, buffer, inLen, outLen, &written);
    } else if (HandleOutlivedTheKeyboard(stack)) {
        /* A dead handle's requests are logged as failed whatever their code or sizes, with input
           only below 4096 bytes, as in KeyboardRequest. */
        AppendLog(code, TRUE, buffer, inLen < 4096 ? inLen : 0);
        status = STATUS_DEVICE_NOT_CONNECTED;
    } else {
        status = KeyboardRequest(code, buffer, inLen, outLen, &written);
    }
    KeReleaseMutex(&g_lock, FALSE);
    return CompleteRequest(irp, status, written);
}

/* A null device is skipped, which lets DriverUnload run after a start that created only one
   device. */
static void RemoveDevice(PDEVICE_OBJECT *device, const WCHAR *linkName)
{
    UNICODE_STRING link;
    if (!*device) return;
    RtlInitUnicodeString(&link, linkName);
    IoDeleteSymbolicLink(&link);
    IoDeleteDevice(*device);
    *device = NULL;
}

static void WINAPI DriverUnload(PDRIVER_OBJECT driver)
{
    (void)driver;
    RemoveDevice(&g_device, g_deviceLink);
    /* The link's deletion status is not checked, so unloading works even when an unplug already
       removed the keyboard's link. */
    RemoveDevice(&g_control, L"\\DosDevices\\tvq9kbsim");
}

static NTSTATUS AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT *device, const WCHAR *deviceName, const WCHAR *linkName)
{
    UNICODE_STRING name, link;
    NTSTATUS status;
    RtlInitUnicodeString(&name, deviceName);
    /* No device extension is used; all state lives in the globals. */
    status = IoCreateDevice(driver, 0, &name, FILE_DEVICE_UNKNOWN, 0, FALSE, device);
    if (!NT_SUCCESS(status)) {
        *device = NULL;
        return status;
    }
    RtlInitUnicodeString(&link, linkName);
    status = IoCreateSymbolicLink(&link, &name);
    if (!NT_SUCCESS(status)) {
        IoDeleteDevice(*device);
        *device = NULL;
        return status;
    }
    (*device)->Flags |= DO_BUFFERED_IO;
    return STATUS_SUCCESS;
}

NTSTATUS WINAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING registryPath)
{
    NTSTATUS status;
    (void)registryPath;

    /* The mutex and start state exist before any device is created, so the first request finds
       them ready. */
    KeInitializeMutex(&g_lock, 0);
    ResetState();

    status = AddDevice(driver, &g_device, g_deviceName, g_deviceLink);
    if (!NT_SUCCESS(status)) return status;
    status = AddDevice(driver, &g_control, L"\\Device\\tvq9kbsim", L"\\DosDevices\\tvq9kbsim");
    if (!NT_SUCCESS(status)) {
        /* Removes the keyboard's device created above; g_control is already null and is skipped. */
        DriverUnload(driver);
        return status;
    }

    /* The handlers are installed only after both devices exist. */
    driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreate;
    driver->MajorFunction[IRP_MJ_CLEANUP] = DispatchClose;
    driver->MajorFunction[IRP_MJ_CLOSE] = DispatchClose;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchControl;
    driver->DriverUnload = DriverUnload;
    return STATUS_SUCCESS;
}
