; Orvalen's Windows installer (NSIS), made by scripts/package --windows from the files that the
; Windows build installs into a folder of its own:
;
;   makensis -DVERSION=1.0.2 -DSTAGE=<that folder> -DOUTFILE=<installer.exe> -DICON=<orvalen.ico>
;            -DINSTALLED_FILES=<removal.nsh> orvalen.nsi
;
; where removal.nsh deletes each of those files and then their folders, deepest first, so that the
; uninstaller removes what was installed and nothing else.
; It installs for the current user when it is not run as an administrator (the user's programs
; folder, the user's registry, the user's Start menu and path), and for all users when it is, or as
; asked on its command line: /CurrentUser or /AllUsers. /S installs without asking. A version
; installed before in the same mode is removed first, so that none of its files stay behind and
; one entry shows in the installed programs. The uninstaller removes what its mode installed; each
; user's own settings and saved lookup stay.

Unicode true
Target amd64-unicode
ManifestDPIAware true

!define APP "Orvalen"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include x64.nsh

Name "${APP}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
SetCompressor /SOLID lzma

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${APP} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "MIT licence"

Var PathRoot
Var PathKey

; Where the mode's path lives: the user's environment, or the machine's.
!macro PathPlace UN
  Function ${UN}PathPlace
    ${If} $MultiUser.InstallMode == "AllUsers"
      StrCpy $PathRoot "HKLM"
      StrCpy $PathKey "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
    ${Else}
      StrCpy $PathRoot "HKCU"
      StrCpy $PathKey "Environment"
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro PathPlace ""
!insertmacro PathPlace "un."

; The mode's path as it stands, in $0.
!macro ReadPath
  ${If} $PathRoot == "HKLM"
    ReadRegStr $0 HKLM $PathKey "Path"
  ${Else}
    ReadRegStr $0 HKCU $PathKey "Path"
  ${EndIf}
!macroend

; Writes $0 as the mode's path and tells the running programs that the environment changed.
!macro WritePath
  ${If} $PathRoot == "HKLM"
    WriteRegExpandStr HKLM $PathKey "Path" $0
  ${Else}
    ${If} $0 == ""
      DeleteRegValue HKCU $PathKey "Path"
    ${Else}
      WriteRegExpandStr HKCU $PathKey "Path" $0
    ${EndIf}
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
!macroend

; $0 without the entry $INSTDIR (entries are separated by ";"), in $0.
!macro WithoutInstallFolder UN
  Function ${UN}WithoutInstallFolder
    StrCpy $1 "" ; what is kept
    StrCpy $2 $0 ; what is left to look at
    ${Do}
      ${If} $2 == ""
        ${Break}
      ${EndIf}
      ; $3: the next entry; $2: the rest after it.
      StrCpy $3 ""
      ${Do}
        StrCpy $4 $2 1
        StrCpy $2 $2 "" 1
        ${If} $4 == ";"
        ${OrIf} $4 == ""
          ${Break}
        ${EndIf}
        StrCpy $3 "$3$4"
      ${Loop}
      ${If} $3 != ""
      ${AndIf} $3 != $INSTDIR
      ${AndIf} $3 != "$INSTDIR\"
        ${If} $1 == ""
          StrCpy $1 $3
        ${Else}
          StrCpy $1 "$1;$3"
        ${EndIf}
      ${EndIf}
    ${Loop}
    StrCpy $0 $1
  FunctionEnd
!macroend
!insertmacro WithoutInstallFolder ""
!insertmacro WithoutInstallFolder "un."

Function AddToPath
  Call PathPlace
  !insertmacro ReadPath
  Call WithoutInstallFolder
  ${If} $0 == ""
    StrCpy $0 $INSTDIR
  ${Else}
    StrCpy $0 "$0;$INSTDIR"
  ${EndIf}
  !insertmacro WritePath
FunctionEnd

Function un.RemoveFromPath
  Call un.PathPlace
  !insertmacro ReadPath
  Call un.WithoutInstallFolder
  !insertmacro WritePath
FunctionEnd

; An earlier installation in this mode is removed first, by its own uninstaller run in its folder,
; so that files the new version no longer has do not stay.
Function RemoveEarlierVersion
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
    ; Installers before this one named only their uninstaller.
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "UninstallString"
    ${If} $1 != ""
      ${GetParent} $1 $0
      StrCpy $2 $0 1
      ${If} $2 == '"'
        StrCpy $0 $0 "" 1
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Uninstall.exe"
    ExecWait '"$0\Uninstall.exe" /S _?=$0'
    Delete "$0\Uninstall.exe"
    RMDir "$0"
  ${EndIf}
FunctionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "${APP} needs a 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Section "Install"
  Call RemoveEarlierVersion
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The Start menu of this user, or of every user.
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\orvalen.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\orvalen.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1

  Call AddToPath
SectionEnd

; The uninstaller removes what its own installation made: for all users when the machine's entry
; names its folder, otherwise for the current user, whoever runs it.
Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.AllUsers
    ${If} $MultiUser.InstallMode != "AllUsers"
      MessageBox MB_OK|MB_ICONSTOP "${APP} was installed for all users: only an administrator can remove it." /SD IDOK
      Quit
    ${EndIf}
  ${Else}
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.RemoveFromPath
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  !include "${INSTALLED_FILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
