#pragma once

/*
 * ZelUpdate: the update check of Zel Solitaire, with a C interface.
 *
 * The program fills one UpdateInfo record, keeps it alive as long as its main window, and
 * passes its address to every call. All calls must come from the thread that runs the Qt
 * event loop (the window's thread); a QCoreApplication (or QApplication) must exist.
 *
 * The automatic check is on by default. Its on/off flag is kept in the settings store under
 * the record's settings key: a key "Software\Org\App[\More...]" names the QSettings of
 * organisation Org and application App, and the flag is the integer value "Enabled" (1 or 0)
 * in the group "More.../Update" (for "Software\ZelSoftware\ZelSolitaire": the group "Update"
 * at the top level of ZelSoftware/ZelSolitaire). A key of any other form keeps nothing: the
 * flag then reads as on and switching it has no lasting effect.
 *
 * A check fetches the plain-text update list at the record's update list address over HTTP
 * or HTTPS, asynchronously: ZUPD_CheckUpdate returns at once and the window never waits.
 * The environment variable ZEL_UPDATE_URL, when set and not empty, replaces the record's
 * address (tests point it at a server of their own). An address whose host lies under the
 * reserved domains "example", "invalid" or "test" (a placeholder) is never looked up: the
 * check ends at once as ZUPD_UNREACHABLE.
 *
 * The update list, UTF-8 text, at most 64 KiB:
 *
 *     # Lines starting with '#' and blank lines are ignored.
 *     Zel Solitaire=1.4
 *     Zel Solitaire=1.4 https://zelsolitaire.example/download.html
 *     Deck Editor=1.1
 *
 * Each line "ProductName=Version [Address]" gives the latest version of one product. The
 * product name (everything before the first '=') is compared with the record's product name,
 * ignoring case and surrounding blanks; the first matching line counts, lines of other
 * products and lines without '=' are skipped. The version is "major.minor" or
 * "major.minor.patch", each part a decimal number from 0 to 65535, compared part by part
 * (so 1.10 is newer than 1.9). An optional http(s) address after the version is the page to
 * offer for that version; without one, the record's home page is offered. A list without a
 * line for the product, or whose line does not parse, is a list that cannot be read.
 *
 * Results. When a check finishes, the record's onResult callback (if set) is called from the
 * event loop, never from inside ZUPD_CheckUpdate:
 *   - a check on request (mode ZUPD_MODE_ON_REQUEST) always reports its outcome, with one of
 *     the four statuses below;
 *   - the automatic check (mode ZUPD_MODE_AUTOMATIC) reports only ZUPD_NEWER_VERSION; it
 *     fails quietly when the server cannot be reached or the list cannot be read, and it is
 *     not made at all while the automatic check is switched off.
 * The callback gets a ready-made message in English for the user. The window shows it: for
 * ZUPD_NEWER_VERSION as a Yes/No question and, on Yes, opens `url` in the browser
 * (QDesktopServices::openUrl); for the other statuses as an information box. All strings
 * passed to the callback are UTF-8 and valid only during the call. The callback may show a
 * modal box and may call any ZUPD_* function, ZUPD_CleanUp included.
 *
 * A new check on a record whose previous check is still running drops the previous one
 * without a report. ZUPD_CleanUp drops a running check without a report.
 */

#include <stdbool.h>
#include <stdint.h>

#if defined(ZELUPDATE_LIBRARY)
#define ZELUPDATE_API __attribute__((visibility("default")))
#else
#define ZELUPDATE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The mode argument of ZUPD_CheckUpdate. */
#define ZUPD_MODE_AUTOMATIC 0  /* the check at every start */
#define ZUPD_MODE_ON_REQUEST 1 /* "Check for updates..." */

/* The status argument of the result callback. */
#define ZUPD_NO_UPDATE 0      /* the running version is the latest (or newer) */
#define ZUPD_NEWER_VERSION 1  /* newVersion is available; url is the page to offer */
#define ZUPD_UNREACHABLE 2    /* no answer, a network error or an HTTP error status */
#define ZUPD_BAD_LIST 3       /* the server answered, but not with a readable update list */

/*
 * Called when a check finishes (see above). mode is the mode the check was started with.
 * newVersion is the version named by the list ("" when none was read); url is the page to
 * offer ("" unless status is ZUPD_NEWER_VERSION); message is the text for the user.
 */
typedef void (*ZUPD_ResultProc)(int mode, int status, const char* newVersion, const char* url,
                                const char* message, void* user);

/*
 * The record passed to every call. Zero-fill it, then set the fields. The first seven fields
 * come in the order the game has always used (reserved fields stay 0); text fields point to
 * zero-terminated UTF-8 text that lives as long as the record. The two last fields are this
 * library's addition: how the results reach the window.
 */
typedef struct UpdateInfo {
  const char* productName;   /* "Zel Solitaire" */
  const char* updateListUrl; /* address of the plain-text update list */
  int32_t version;           /* major in the high 16 bits, minor in the low: 0x00010003 */
  int32_t reserved1;         /* 0 */
  const char* homePageUrl;   /* page offered when a newer version exists */
  const char* settingsKey;   /* "Software\\ZelSoftware\\ZelSolitaire" */
  int32_t reserved2;         /* 0 */
  ZUPD_ResultProc onResult;  /* may be NULL: then nothing is reported */
  void* user;                /* passed back to onResult */
} UpdateInfo;

/*
 * Starts a check. mode 0: the automatic check at start-up, made only when the automatic
 * check is on; mode 1: a check on request, made whether or not it is on. Returns true when a
 * check was started (its result will come through onResult), false when none was (the
 * automatic check is off, info is NULL, or no QCoreApplication exists).
 */
ZELUPDATE_API bool ZUPD_CheckUpdate(const UpdateInfo* info, int mode);

/* Whether the automatic check is on: the stored flag, true when none is stored. */
ZELUPDATE_API bool ZUPD_IsEnabled(const UpdateInfo* info);

/* Switches the automatic check on or off and stores the choice under the settings key. */
ZELUPDATE_API void ZUPD_EnableUpdate(const UpdateInfo* info, bool enabled);

/*
 * Drops the record's running check (no report follows) and releases everything the library
 * holds for the record. Call it before the record goes away; calling it twice is harmless.
 */
ZELUPDATE_API void ZUPD_CleanUp(const UpdateInfo* info);

/*
 * Not one of the game's four calls: true while a check started for this record has not yet
 * finished. For tests, and for a window that wants to show that a check is running.
 */
ZELUPDATE_API bool ZelUpdate_IsChecking(const UpdateInfo* info);

#ifdef __cplusplus
}
#endif
