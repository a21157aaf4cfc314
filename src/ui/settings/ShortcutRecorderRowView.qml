import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// One action's row of the shortcuts tab: its name and description, the key
// button that shows the shortcut or listens for a new one, and the button
// that clears it. `row` is the action's ShortcutRecorderRow, `texts` the
// tab's texts.
Rectangle {
    id: rowView
    required property QtObject row
    required property var texts

    objectName: "recorderRow_" + row.actionName
    Layout.fillWidth: true
    implicitHeight: line.implicitHeight + 24
    radius: 11
    color: Qt.rgba(1, 1, 1, 0.04)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            ReadableText {
                objectName: "title"
                text: rowView.row.title
                font.pixelSize: 14
                font.bold: true
                color: "white"
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
            ReadableText {
                objectName: "description"
                text: rowView.row.descriptionText
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.55)
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        AbstractButton {
            id: keyButton
            objectName: "keyButton"
            Accessible.name: rowView.row.title + ": " + keyText.text
            Accessible.description: editText.text
            readonly property bool listening: rowView.row.isListening
            Layout.minimumWidth: 155
            implicitWidth: Math.max(155, keyLabel.implicitWidth + 28)
            implicitHeight: 34
            onClicked: rowView.row.pressKeyButton()
            contentItem: Item {
                Row {
                    id: keyLabel
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle {
                        visible: keyButton.listening
                        width: 7
                        height: 7
                        radius: 3.5
                        color: Qt.rgba(0.22, 0.9, 0.44, 1)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        id: keyText
                        objectName: "keyText"
                        text: keyButton.listening ? rowView.texts.listening
                              : rowView.row.hasShortcut ? rowView.row.shortcutText : rowView.texts.unset
                        font.pixelSize: keyButton.listening ? 12 : (rowView.row.hasShortcut ? 13 : 12)
                        font.weight: keyButton.listening || rowView.row.hasShortcut ? Font.Bold : Font.Medium
                        font.family: !keyButton.listening && rowView.row.hasShortcut ? "monospace" : Qt.application.font.family
                        color: keyButton.listening ? Qt.rgba(0.28, 0.96, 0.5, 1)
                               : rowView.row.hasShortcut ? "white" : Qt.rgba(1, 1, 1, 0.55)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        id: editText
                        objectName: "editText"
                        visible: !keyButton.listening && rowView.row.hasShortcut
                        text: rowView.texts.edit
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.55)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            background: Rectangle {
                objectName: "keyBackground"
                radius: 9
                color: keyButton.listening ? Qt.rgba(0.12, 0.4, 0.22, 0.65) : Qt.rgba(1, 1, 1, 0.09)
                border.width: keyButton.listening ? 1.5 : 1
                border.color: keyButton.listening ? Qt.rgba(0.24, 0.92, 0.46, 1) : Qt.rgba(1, 1, 1, 0.16)
            }
        }

        // Its place stays when it is gone, so the key buttons stay in line.
        Item {
            implicitWidth: 22
            implicitHeight: 22
            AbstractButton {
                id: clearButton
                objectName: "clearButton"
                visible: rowView.row.hasShortcut
                anchors.fill: parent
                hoverEnabled: true
                onClicked: rowView.row.pressClearButton()
                Accessible.name: rowView.texts.clear
                ToolTip.visible: hovered
                ToolTip.text: rowView.texts.clear
                contentItem: SymbolImage {
                    name: "xmark.circle.fill"
                    size: 14
                    color: Qt.rgba(1, 1, 1, 0.4)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
