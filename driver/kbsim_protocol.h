/* Wire format of the simulated keyboard's private requests (tests and the demo only).
   Shared by the driver (C) and its user-mode client (C++). */
#ifndef KBSIM_PROTOCOL_H
#define KBSIM_PROTOCOL_H

#define KBSIM_PROFILE_COUNT   3
#define KBSIM_KEYTABLE_BYTES  640
#define KBSIM_MACRODATA_BYTES 480

/* CTL_CODE(FILE_DEVICE_UNKNOWN, fn, METHOD_BUFFERED, FILE_ANY_ACCESS) */
#define KBSIM_CODE(fn) ((0x22u << 16) | ((fn) << 2))

#define KBSIM_IOCTL_RESET       KBSIM_CODE(0xA00) /* no buffers: back to the start state, log and failures cleared */
#define KBSIM_IOCTL_GET_STATE   KBSIM_CODE(0xA01) /* out: KBSIM_STATE */
#define KBSIM_IOCTL_SET_STATE   KBSIM_CODE(0xA02) /* in: KBSIM_STATE */
#define KBSIM_IOCTL_INJECT      KBSIM_CODE(0xA03) /* in: 32-bit event value */
#define KBSIM_IOCTL_FAIL        KBSIM_CODE(0xA04) /* in: KBSIM_FAILURE */
#define KBSIM_IOCTL_GET_LOG     KBSIM_CODE(0xA05) /* in: 32-bit byte offset; out: 32-bit total, then log bytes */
#define KBSIM_IOCTL_SET_ACTIVE  KBSIM_CODE(0xA06) /* in: 1 byte, profile 1..3 */
#define KBSIM_IOCTL_HOLD_EVENT  KBSIM_CODE(0xA07) /* in: 32-bit flag; non-zero: GET_EVENT keeps
                                                     reporting the pending value (until reset) */
#define KBSIM_IOCTL_PLUG        KBSIM_CODE(0xA08) /* in: 32-bit flag; zero: the keyboard is unplugged,
                                                     non-zero: plugged in again (see below) */

/* Unplugged, the keyboard's device cannot be opened, and every handle opened before stays
   dead, also once it is plugged in again: its requests fail (logged as failed) with
   STATUS_DEVICE_NOT_CONNECTED. The keyboard keeps its profiles and its active profile;
   like a keyboard that gets power again, it comes back in mode 0 with its active profile
   selected, no registration and no pending event, and it reports no event while away.
   Reset leaves the plug as it is. The private requests go to a device of their own,
   \\.\tvq9kbsim, which is there whether the keyboard is plugged in or not; the
   keyboard's device \\.\tvq9kb answers only the keyboard's own requests. */

#pragma pack(push, 1)
typedef struct KBSIM_PROFILE {
    unsigned char keyTable[KBSIM_KEYTABLE_BYTES];
    unsigned char macroData[KBSIM_MACRODATA_BYTES];
} KBSIM_PROFILE;

typedef struct KBSIM_STATE {
    unsigned char mode;
    unsigned char selected;
    unsigned char active;
    unsigned char registered;
    unsigned int  event;      /* pending event value, reported once by GET_EVENT */
    KBSIM_PROFILE profiles[KBSIM_PROFILE_COUNT];
} KBSIM_STATE;

/* Fail the nth request (1 = the next one) whose code is `code` and the count - 1 such
   requests that follow it (count 0 counts as 1); code 0 counts every request of the
   keyboard's own interface. */
typedef struct KBSIM_FAILURE {
    unsigned int code;
    unsigned int nth;
    unsigned int count;
} KBSIM_FAILURE;

/* One log record, followed by inputBytes bytes of the request's input. */
typedef struct KBSIM_LOG_RECORD {
    unsigned int code;
    unsigned int failed;      /* 1 when the request was answered with an error */
    unsigned int inputBytes;
} KBSIM_LOG_RECORD;
#pragma pack(pop)

#define KBSIM_LOG_CAPACITY (1024u * 1024u)

#endif
