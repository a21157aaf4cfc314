import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// A row of a live setup card: its label in a column of fixed width, then its
// text field; the children a user adds follow the field.
RowLayout {
    id: row
    property alias label: label.text
    property alias fieldName: field.objectName
    property alias monospaced: field.monospaced
    property alias echoMode: field.echoMode
    property alias placeholderText: field.placeholderText
    property alias text: field.text
    // Only the user's own typing, as the field's own signal.
    signal textEdited()

    Layout.fillWidth: true
    Text {
        id: label
        Layout.preferredWidth: 115
        Layout.maximumWidth: 115
        elide: Text.ElideRight
        font.pixelSize: 12
        color: "white"
    }
    LiveSetupField {
        id: field
        Accessible.name: label.text
        onTextEdited: row.textEdited()
    }
}
