; The QUILBRAN installer for 64-bit Windows 10 and 11 (scripts/windows-package builds it with Debian's
; NSIS).
;   quilbran-VERSION-setup.exe              installs for the current user, no administrator rights
;   quilbran-VERSION-setup.exe /AllUsers    installs for every user (run as administrator), into
;                                           Program Files
;   /S                                      silently, for deployment; /D=FOLDER chooses the folder
;                                           (last on the command line, unquoted)
; An older or 32-bit Windows is refused. The uninstaller removes exactly what the installer put: the
; files it lists, the Start-menu entry and the entry in "Programs and Features". It is two programs:
; uninstall.exe (packaging/windows/uninstall.c), which its callers run and which waits, and
; uninstall-core.exe, the NSIS uninstaller it runs in place.
;
; Defined on the command line: VERSION, PUBLISHER, FILES and UNFILES (the generated lists of what to
; put and to remove), ICON, OUTFILE, LAUNCHER_USER and LAUNCHER_ADMIN (uninstall.exe for a per-user
; and an all-users installation); SIGN, when given, the command that signs the uninstaller.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinVer.nsh"
!include "x64.nsh"

!ifdef SIGN
!uninstfinalize '${SIGN} "%1"'
!endif

!define PRODUCT "QUILBRAN"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QUILBRAN"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "© ${PUBLISHER}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\quilbran.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Var AllUsers

Function .onInit
  SetRegView 64
  ; Qt 6 runs on 64-bit Windows 10 and 11 only. 1150: "the program needs a newer version of Windows".
  ${IfNot} ${RunningX64}
  ${OrIfNot} ${AtLeastWin10}
    MessageBox MB_ICONSTOP "QUILBRAN demande Windows 10 ou Windows 11, en version 64 bits : il ne peut pas être installé sur cette version de Windows." /SD IDOK
    SetErrorLevel 1150
    Quit
  ${EndIf}
  StrCpy $AllUsers 0
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AllUsers" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ${If} $AllUsers == 1
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_ICONSTOP "L'installation pour tous les utilisateurs demande les droits d'administrateur." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    ; /D= given on the command line wins over the default folder, compared while $LOCALAPPDATA is
    ; still the user's own (for every user, it names ProgramData).
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\${PRODUCT}"
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${EndIf}
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "QUILBRAN"
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  ${If} $AllUsers == 1
    File "/oname=uninstall.exe" "${LAUNCHER_ADMIN}"
  ${Else}
    File "/oname=uninstall.exe" "${LAUNCHER_USER}"
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall-core.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quilbran.exe" "" "$INSTDIR\quilbran.exe" 0 \
    SW_SHOWNORMAL "" "Risque hémorragique sous anticoagulants"

  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  ${If} $AllUsers == 1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quilbran.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
  ${Else}
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quilbran.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
  ${EndIf}
SectionEnd

Function un.onInit
  SetRegView 64
  ; Installed for every user when the machine-wide entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    UserInfo::GetAccountType
    Pop $1
    ${If} $1 != "Admin"
      MessageBox MB_ICONSTOP "QUILBRAN est installé pour tous les utilisateurs : sa désinstallation demande les droits d'administrateur." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    SetShellVarContext all
    StrCpy $AllUsers 1
  ${Else}
    SetShellVarContext current
    StrCpy $AllUsers 0
  ${EndIf}
  Call un.closeProgram
FunctionEnd

; A running QUILBRAN keeps its program and libraries from being removed. Asked to close it; in silent
; mode, it is asked to close as Windows does at shutdown (every copy running on the computer), then
; ended; if it still runs, nothing is removed and the exit status is 32.
Function un.closeProgram
  StrCpy $R1 0
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\quilbran.exe"
      Return
    ${EndIf}
    ; The file of a running program cannot be opened for writing.
    ClearErrors
    FileOpen $R0 "$INSTDIR\quilbran.exe" a
    ${IfNot} ${Errors}
      FileClose $R0
      Return
    ${EndIf}
    ${IfNot} ${Silent}
      MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "QUILBRAN est ouvert. Fermez-le, puis cliquez sur « Réessayer »." IDRETRY next
      SetErrorLevel 1
      Quit
    ${EndIf}
    ${If} $R1 == 0
      nsExec::Exec '"$SYSDIR\taskkill.exe" /IM quilbran.exe'
      Pop $R0
    ${ElseIf} $R1 == 60
      nsExec::Exec '"$SYSDIR\taskkill.exe" /F /IM quilbran.exe'
      Pop $R0
    ${ElseIf} $R1 > 100
      SetErrorLevel 32
      Quit
    ${EndIf}
    Sleep 250
    IntOp $R1 $R1 + 1
    next:
  ${Loop}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${UNFILES}"
  ; Run by uninstall.exe, these two are still in use: it removes them and the folder after.
  Delete "$INSTDIR\uninstall.exe"
  Delete "$INSTDIR\uninstall-core.exe"
  RMDir "$INSTDIR"
  ${If} $AllUsers == 1
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Else}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
