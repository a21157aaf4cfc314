import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The settings window's shortcuts tab: the header with the reset, the
// shortcut manager's last notice, one recorder row per action and a tip. It
// keeps nothing: the shortcuts, the listening and the notice are the
// manager's. A listening row stops when the tab is hidden or left and when
// its window closes.
SettingsTabPane {
    id: tab
    required property ViewModelBridge vm
    readonly property var hostWindow: Window.window

    Component.onCompleted: shortcuts.endListeningWhenHidden(hostWindow)
    onHostWindowChanged: shortcuts.endListeningWhenHidden(hostWindow)
    onVisibleChanged: if (!visible) shortcuts.endListening()

    ShortcutsTabState {
        id: shortcuts
        model: tab.vm.model
    }

    contentHeight: parts.implicitHeight

    contentItem: ColumnLayout {
        id: parts
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                spacing: 3
                Layout.fillWidth: true
                ReadableText {
                    objectName: "title"
                    text: shortcuts.texts.title
                    font.pixelSize: 20
                    font.bold: true
                    color: "white"
                }
                ReadableText {
                    objectName: "instruction"
                    text: shortcuts.texts.instruction
                    font.pixelSize: 12
                    color: Qt.rgba(1, 1, 1, 0.55)
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            SettingsButton {
                objectName: "resetButton"
                text: shortcuts.texts.reset
                onClicked: shortcuts.resetDefaults()
            }
        }

        Rectangle {
            objectName: "noticeRow"
            visible: shortcuts.notice !== ""
            Layout.fillWidth: true
            implicitHeight: noticeLine.implicitHeight + 16
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.07)
            RowLayout {
                id: noticeLine
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 6
                SymbolImage {
                    name: "info.circle.fill"
                    size: 13
                    color: Qt.rgba(0.25, 0.92, 0.48, 1)
                }
                ReadableText {
                    objectName: "notice"
                    text: shortcuts.notice
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "white"
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        Repeater {
            model: shortcuts.rows
            ShortcutRecorderRowView {
                required property QtObject modelData
                row: modelData
                texts: shortcuts.texts
            }
        }

        ReadableText {
            objectName: "tip"
            text: shortcuts.texts.tip
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.55)
            wrapMode: Text.Wrap
            topPadding: 4
            Layout.fillWidth: true
        }
    }
}
