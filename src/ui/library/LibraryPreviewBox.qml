import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// A card's preview: its title and Copy All over a scrolling box of
// monospaced, selectable text. Shown only while there is text.
ColumnLayout {
    id: preview
    property string title
    property string text
    property string copyText
    property int boxHeight: 150
    signal copyRequested()

    Layout.fillWidth: true
    visible: text !== ""
    spacing: 6
    RowLayout {
        Layout.fillWidth: true
        ReadableText {
            text: preview.title
            font.bold: true
            font.pixelSize: 12
            color: "white"
        }
        Item { Layout.fillWidth: true }
        LibraryButton {
            objectName: "copyButton"
            symbol: "doc.on.doc"
            text: preview.copyText
            onClicked: preview.copyRequested()
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: preview.boxHeight
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.32)
        ScrollView {
            anchors.fill: parent
            anchors.margins: 8
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            TextEdit {
                objectName: "previewText"
                width: preview.width - 30
                text: preview.text
                readOnly: true
                Accessible.name: preview.title
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.family: "monospace"
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }
    }
}
