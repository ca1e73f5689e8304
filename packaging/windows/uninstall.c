// uninstall.exe, what "Programs and Features" and deployment scripts run to remove QUILBRAN. It runs
// the uninstaller beside it (uninstall-core.exe, written by the NSIS installer) in place and waits for
// it, so that whoever started uninstall.exe waits too: an NSIS uninstaller started on its own copies
// itself to the temporary folder, starts that copy and returns at once. Once the uninstaller has
// removed the program, this removes the uninstaller, moves its own file out of the folder (a running
// program cannot be deleted, but it can be moved) and removes the folder.
//
// The arguments are passed on as they are (/S: silently). The exit status is the uninstaller's:
// 0 removed, 1 cancelled, 2 or more not removed (740: administrator rights needed, 32: QUILBRAN is
// still running); 2 as well when the uninstaller is missing or cannot start.
#include <windows.h>

#include <wchar.h>

enum { PathSize = 32768 };

static wchar_t self[PathSize];
static wchar_t folder[PathSize];
static wchar_t core[PathSize];
static wchar_t program[PathSize];
static wchar_t commandLine[PathSize * 2];
static wchar_t moved[PathSize];

// The arguments this program was given, without its own name.
static const wchar_t *ownArguments(void)
{
    const wchar_t *p = GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p)
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

static int exists(const wchar_t *path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Deletes `path`, waiting up to five seconds for the process that ran it to let it go.
static void deleteSoon(const wchar_t *path)
{
    for (int i = 0; i < 50 && exists(path) && !DeleteFileW(path); ++i)
        Sleep(100);
}

// Moves this program's own file to the temporary folder, where it is deleted once it has ended.
static void moveSelfAway(void)
{
    wchar_t temp[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, temp))
        return;
    _snwprintf(moved, PathSize, L"%lsquilbran-uninstall-%lu.exe", temp, GetCurrentProcessId());
    if (!MoveFileExW(self, moved, MOVEFILE_REPLACE_EXISTING)) {
        // Another drive: removed at the next start of Windows (needs administrator rights).
        MoveFileExW(self, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
        MoveFileExW(folder, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
        return;
    }
    MoveFileExW(moved, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
    // Deleted a few seconds after this program ends, by a command interpreter without a window.
    wchar_t system[MAX_PATH];
    if (!GetSystemDirectoryW(system, MAX_PATH))
        return;
    _snwprintf(commandLine, PathSize * 2, L"\"%ls\\cmd.exe\" /d /c ping -n 4 127.0.0.1 >nul & del /f /q \"%ls\"",
               system, moved);
    STARTUPINFOW startup = {.cb = sizeof startup};
    PROCESS_INFORMATION process;
    if (CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, CREATE_NO_WINDOW | DETACHED_PROCESS, NULL, temp, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR arguments, int show)
{
    (void)instance;
    (void)previous;
    (void)arguments;
    (void)show;
    const DWORD length = GetModuleFileNameW(NULL, self, PathSize);
    if (length == 0 || length >= PathSize)
        return 2;
    wcscpy(folder, self);
    wchar_t *slash = wcsrchr(folder, L'\\');
    if (!slash)
        return 2;
    *slash = 0;
    _snwprintf(core, PathSize, L"%ls\\uninstall-core.exe", folder);
    _snwprintf(program, PathSize, L"%ls\\quilbran.exe", folder);
    if (!exists(core))
        return 2;

    // "_?=" runs the NSIS uninstaller where it is, on this folder; it must come last, unquoted.
    _snwprintf(commandLine, PathSize * 2, L"\"%ls\" %ls _?=%ls", core, ownArguments(), folder);
    STARTUPINFOW startup = {.cb = sizeof startup};
    PROCESS_INFORMATION process;
    if (!CreateProcessW(core, commandLine, NULL, NULL, FALSE, 0, NULL, folder, &startup, &process))
        return 2;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);

    // Cancelled, refused, or the program still there: the folder stays as it is.
    if (status != 0 || exists(program))
        return status == 0 ? 2 : (int)status;
    deleteSoon(core);
    moveSelfAway();
    RemoveDirectoryW(folder);
    return 0;
}
