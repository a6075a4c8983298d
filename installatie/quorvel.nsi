; The installer of Quorvel, made by makensis from maak_installatie.sh, which
; passes:
;   VERSIE   the program's version, four numbers ("0.0.0.17")
;   INHOUD   the folder with Quorvel.exe and everything beside it
;   UITVOER  the installer to write
;   SNEL     (optional) pack with zlib, quickly, for the tests
;   TEKENEN  (optional) a command that signs the file named as its argument,
;            for the installer and its uninstaller
;
; Arguments besides NSIS's own (/S, /D=):
;   /SILENT             no pages, the same as /S
;   /SUPPRESSMSGBOXES   no questions: where one would be asked, the installer
;                       takes the safe answer and stops with a failure code
;   /NORESTART          accepted; this installer never asks for a restart
;   /CLOSEAPPLICATIONS  a running Quorvel is asked to close through its main
;                       window, and the installer waits for it (20 s at most)
;   /LANG=english|dutch the installer's texts; without it the user's language

Unicode true
Target amd64-unicode
; SNEL (the tests) packs quickly and larger.
!ifdef SNEL
  SetCompressor zlib
!else
  SetCompressor /SOLID lzma
!endif
ManifestDPIAware true
RequestExecutionLevel admin

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinMessages.nsh

!define PRODUCT "Quorvel"
!define UITGEVER "Quorvel"
!define VENSTERKLASSE "QuorvelHoofdvenster"
!define DEINSTALLATIESLEUTEL "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel"
!define DEINSTALLATIEPROGRAMMA "uninstall.exe"
; Tenths of a second the installer waits for a running Quorvel to close.
!define SLUITEN_WACHTEN 200
; Tenths of a second the uninstaller's copy waits for the uninstaller it
; removes to end.
!define OPRUIMEN_WACHTEN 100

Name "${PRODUCT}"
OutFile "${UITVOER}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSIE}"

VIProductVersion "${VERSIE}"
VIFileVersion "${VERSIE}"

!ifdef TEKENEN
  !finalize '${TEKENEN} "%1"' = 0
  !uninstfinalize '${TEKENEN} "%1"' = 0
!endif

Var StilleVragen  ; 1 with /SUPPRESSMSGBOXES

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quorvel.exe"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW BenoemMapveld
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; What stays behind is said on the last page, where a screen reader reads it.
!define MUI_FINISHPAGE_TEXT "$(VerwijderdTekst)"
!insertmacro MUI_UNPAGE_FINISH

; The first language is the one for a system language that is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Dutch"

LangString QuorvelDraaitNog ${LANG_ENGLISH} "Quorvel is still running and did not close. Close Quorvel and choose Retry, or Cancel to stop."
LangString QuorvelDraaitNog ${LANG_DUTCH} "Quorvel draait nog en sloot niet af. Sluit Quorvel en kies Opnieuw, of Annuleren om te stoppen."
LangString QuorvelSluiten ${LANG_ENGLISH} "Closing Quorvel..."
LangString QuorvelSluiten ${LANG_DUTCH} "Quorvel wordt gesloten..."
LangString VerwijderdTekst ${LANG_ENGLISH} "$(^NameDA) has been uninstalled from your computer.$\r$\n$\r$\nYour settings, post and reminders stay in your profile.$\r$\n$\r$\nClick Finish to close Setup."
LangString VerwijderdTekst ${LANG_DUTCH} "$(^NameDA) is van uw systeem verwijderd.$\r$\n$\r$\nUw instellingen, post en herinneringen blijven in uw profiel.$\r$\n$\r$\nKlik op Voltooien om deze wizard te sluiten."

VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${UITGEVER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSIE} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSIE}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSIE}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${UITGEVER}"

; The options both programs read from their command line.
!macro LeesOpties
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/SILENT" $R1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
  StrCpy $StilleVragen 0
  ClearErrors
  ${GetOptions} $R0 "/SUPPRESSMSGBOXES" $R1
  ${IfNot} ${Errors}
    StrCpy $StilleVragen 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/LANG=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == "dutch"
      StrCpy $LANGUAGE ${LANG_DUTCH}
    ${ElseIf} $R1 == "english"
      StrCpy $LANGUAGE ${LANG_ENGLISH}
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro LeesOpties
  ; An earlier installation elsewhere is installed over in its own place,
  ; unless /D= names another.
  ClearErrors
  ${GetOptions} $CMDLINE "/D=" $R1
  ${If} ${Errors}
    ReadRegStr $R1 HKLM "${DEINSTALLATIESLEUTEL}" "InstallLocation"
    ${If} $R1 != ""
      StrCpy $INSTDIR $R1
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  ; The language of the installation, unless /LANG= names another.
  ReadRegDWORD $R1 HKLM "${DEINSTALLATIESLEUTEL}" "Installer Language"
  ${If} $R1 != ""
    StrCpy $LANGUAGE $R1
  ${EndIf}
  !insertmacro LeesOpties
  ; The copy that removes the uninstaller of an uninstall run in place, once
  ; that has ended (see the section).
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/OPRUIMEN" $R1
  ${IfNot} ${Errors}
    StrCpy $R2 0
    ${Do}
      Delete "$INSTDIR\${DEINSTALLATIEPROGRAMMA}"
      ${IfNot} ${FileExists} "$INSTDIR\${DEINSTALLATIEPROGRAMMA}"
      ${OrIf} $R2 >= ${OPRUIMEN_WACHTEN}
        ${Break}
      ${EndIf}
      Sleep 100
      IntOp $R2 $R2 + 1
    ${Loop}
    RMDir "$INSTDIR"
    Quit
  ${EndIf}
FunctionEnd

; The folder field of the folder page is named by a label of its own right
; before it, as a screen reader names a field; the page has only a group box
; there. The label takes the box's caption and place.
Function BenoemMapveld
  System::Call "*(i, i, i, i) p .R0"
  System::Call "user32::GetWindowRect(p $mui.DirectoryPage.DirectoryBox, p R0)"
  System::Call "user32::MapWindowPoints(p 0, p $mui.DirectoryPage, p R0, i 2)"
  System::Call "*$R0(i .R1, i .R2, i .R3)"
  System::Call "user32::GetWindowRect(p $mui.DirectoryPage.Directory, p R0)"
  System::Call "user32::MapWindowPoints(p 0, p $mui.DirectoryPage, p R0, i 2)"
  System::Call "*$R0(i, i .R4)"
  System::Free $R0
  IntOp $R3 $R3 - $R1
  IntOp $R4 $R4 - $R2
  ; WS_CHILD | WS_VISIBLE | SS_NOPREFIX
  System::Call 'user32::CreateWindowExW(i 0, w "STATIC", w "$(^DirSubText)", i 0x50000080, i R1, i R2, i R3, i R4, p $mui.DirectoryPage, p 0, p 0, p 0) p .R5'
  SendMessage $mui.DirectoryPage ${WM_GETFONT} 0 0 $R6
  SendMessage $R5 ${WM_SETFONT} $R6 1
  System::Call "user32::GetWindow(p $mui.DirectoryPage.Directory, i 3) p .R7"  ; GW_HWNDPREV
  System::Call "user32::SetWindowPos(p R5, p R7, i 0, i 0, i 0, i 0, i 0x13)"  ; no move, size or activation
  ShowWindow $mui.DirectoryPage.DirectoryBox ${SW_HIDE}
FunctionEnd

; Asks a running Quorvel to close through its main window, once, as a user
; would (a program saving its work is not hurried), and waits until the
; window is gone and the program file is no longer in use, at most
; SLUITEN_WACHTEN tenths of a second. Sets the error flag when it still runs;
; the question Quorvel then still shows (whether to close) was asked on our
; account and is answered No, so that it does not stay behind us.
!macro SluitQuorvelFunctie UN
Function ${UN}SluitQuorvel
  StrCpy $R2 0
  StrCpy $R5 0  ; the window last asked: each window is asked once
  FindWindow $R3 "${VENSTERKLASSE}"
  ${If} $R3 != 0
    DetailPrint "$(QuorvelSluiten)"
  ${EndIf}
  ${Do}
    FindWindow $R3 "${VENSTERKLASSE}"
    ${If} $R3 != 0
      ${If} $R3 != $R5
        SendMessage $R3 ${WM_CLOSE} 0 0 /TIMEOUT=2000
        StrCpy $R5 $R3
      ${EndIf}
    ${ElseIfNot} ${FileExists} "$INSTDIR\Quorvel.exe"
      ${Break}
    ${Else}
      ; A program file that is still running cannot be opened for writing.
      ClearErrors
      FileOpen $R4 "$INSTDIR\Quorvel.exe" a
      ${IfNot} ${Errors}
        FileClose $R4
        ${Break}
      ${EndIf}
    ${EndIf}
    ${If} $R2 >= ${SLUITEN_WACHTEN}
      ${If} $R5 != 0
        System::Call "user32::GetLastActivePopup(p $R5) p .R6"
        ${If} $R6 != $R5
        ${AndIf} $R6 != 0
          SendMessage $R6 0x466 7 0 /TIMEOUT=2000  ; TDM_CLICK_BUTTON, IDNO
        ${EndIf}
      ${EndIf}
      SetErrors
      Return
    ${EndIf}
    Sleep 100
    IntOp $R2 $R2 + 1
  ${Loop}
  ClearErrors
FunctionEnd
!macroend
!insertmacro SluitQuorvelFunctie ""
!insertmacro SluitQuorvelFunctie "un."

; Closes a running Quorvel; when it stays, asks to retry, or without
; questions stops with exit code 2.
!macro SluitQuorvelOfStop UN
    ${Do}
      Call ${UN}SluitQuorvel
      ${IfNot} ${Errors}
        ${Break}
      ${EndIf}
      ${If} $StilleVragen == 1
      ${OrIf} ${Silent}
        DetailPrint "$(QuorvelDraaitNog)"
        SetErrorLevel 2
        Quit
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(QuorvelDraaitNog)" /SD IDCANCEL IDRETRY opnieuw
      SetErrorLevel 2
      Quit
      opnieuw:
    ${Loop}
!macroend

Section "Quorvel" Programma
  SectionIn RO
  SetShellVarContext all

  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/CLOSEAPPLICATIONS" $R1
  ${IfNot} ${Errors}
    !insertmacro SluitQuorvelOfStop ""
  ${EndIf}

  SetOutPath "$INSTDIR"
  SetOverwrite on
  ; The engine and its fonts of an older version go first, so that no file
  ; of it stays behind beside the new ones.
  RMDir /r "$INSTDIR\onderdelen"
  File /r "${INHOUD}\*.*"

  WriteUninstaller "$INSTDIR\${DEINSTALLATIEPROGRAMMA}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Quorvel.exe" "" "$INSTDIR\Quorvel.exe" 0

  WriteRegStr HKLM "${DEINSTALLATIESLEUTEL}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${DEINSTALLATIESLEUTEL}" "DisplayVersion" "${VERSIE}"
  WriteRegStr HKLM "${DEINSTALLATIESLEUTEL}" "Publisher" "${UITGEVER}"
  WriteRegStr HKLM "${DEINSTALLATIESLEUTEL}" "DisplayIcon" "$INSTDIR\Quorvel.exe"
  WriteRegStr HKLM "${DEINSTALLATIESLEUTEL}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${DEINSTALLATIESLEUTEL}" "UninstallString" '"$INSTDIR\${DEINSTALLATIEPROGRAMMA}"'
  ; Run in place (_?=), the quiet uninstaller ends when its work is done, so
  ; that the caller gets its exit code: 2 when Quorvel keeps running.
  WriteRegStr HKLM "${DEINSTALLATIESLEUTEL}" "QuietUninstallString" '"$INSTDIR\${DEINSTALLATIEPROGRAMMA}" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${DEINSTALLATIESLEUTEL}" "Installer Language" $LANGUAGE
  WriteRegDWORD HKLM "${DEINSTALLATIESLEUTEL}" "NoModify" 1
  WriteRegDWORD HKLM "${DEINSTALLATIESLEUTEL}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R5 $R6 $R7
  IntFmt $R5 "0x%08X" $R5
  WriteRegDWORD HKLM "${DEINSTALLATIESLEUTEL}" "EstimatedSize" $R5
SectionEnd

; Removes what the installer put down. The settings and stores live in the
; user's profile and stay.
Section "Uninstall"
  SetShellVarContext all
  ; A running program file cannot be removed.
  !insertmacro SluitQuorvelOfStop "un."
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\Quorvel.exe"
  RMDir /r "$INSTDIR\onderdelen"
  Delete "$INSTDIR\${DEINSTALLATIEPROGRAMMA}"
  ; Only when empty: a folder the user chose may hold more.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${DEINSTALLATIESLEUTEL}"
  ; Run in place, the uninstaller cannot remove its own file: a copy in the
  ; temporary folder removes it, and the folder, once this one has ended.
  ${If} ${FileExists} "$INSTDIR\${DEINSTALLATIEPROGRAMMA}"
    Exec '"$INSTDIR\${DEINSTALLATIEPROGRAMMA}" /OPRUIMEN'
  ${EndIf}
SectionEnd
