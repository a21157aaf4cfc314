import QtQuick
import Brivora.Ui

// The stream key's row of a live setup card: a monospaced field that hides
// the key unless its eye button shows it in clear, and a button that pastes
// the key. A key left in clear would show to whoever opens the window next,
// so the row hides it again whenever the window closes.
LiveSetupFieldRow {
    id: keyRow
    property bool keyShown: false
    property alias eyeName: eye.objectName
    property alias eyeHelpText: eye.helpText
    // What screen readers call the eye button when it has no help text.
    property string eyeAccessibleName
    property alias pasteName: paste.objectName
    property alias pasteText: paste.text
    signal pasteClicked()
    readonly property bool onScreen: Window.visibility !== Window.Hidden

    monospaced: true
    echoMode: keyShown ? TextInput.Normal : TextInput.Password
    onOnScreenChanged: if (!onScreen) keyShown = false

    LiveSetupButton {
        id: eye
        symbol: keyRow.keyShown ? "eye.slash.fill" : "eye.fill"
        Accessible.name: helpText !== "" ? helpText : keyRow.eyeAccessibleName
        onClicked: keyRow.keyShown = !keyRow.keyShown
    }
    LiveSetupButton {
        id: paste
        onClicked: keyRow.pasteClicked()
    }
}
