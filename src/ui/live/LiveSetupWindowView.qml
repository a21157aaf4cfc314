import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brivora.Ui

// The live setup window: a header with the language switch, four cards (the
// first destination, the second one, the local backup with the bit rate, the
// shield's texts with the webcam's corner) in a scroll area, and a footer with
// the shield's shortcut and the start or end button. Every control writes
// the model at once; the cards' key rows keep only whether each stream key is
// shown in clear, and forget that whenever the window is closed.
Rectangle {
    id: view
    required property ViewModelBridge vm

    readonly property color secondary: BarPalette.white(0.55)

    implicitWidth: 680
    implicitHeight: 610
    color: Qt.rgba(0.118, 0.118, 0.125, 1)

    LiveSetupWindowState {
        id: liveState
        model: view.vm.model
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "headerBar"
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 28
            color: BarPalette.black(0.22)
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 12

                Canvas {
                    // A rounded square with a diagonal gradient, which a
                    // Rectangle's gradient cannot draw.
                    implicitWidth: 40
                    implicitHeight: 40
                    onPaint: {
                        const context = getContext("2d")
                        context.reset()
                        const gradient = context.createLinearGradient(0, 0, width, height)
                        gradient.addColorStop(0, Qt.rgba(1.0, 0.24, 0.30, 1))
                        gradient.addColorStop(1, Qt.rgba(0.75, 0.12, 0.38, 1))
                        context.fillStyle = gradient
                        context.beginPath()
                        context.roundedRect(0, 0, width, height, 10, 10)
                        context.fill()
                    }
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "dot.radiowaves.left.and.right"
                        size: 20
                        color: "white"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    ReadableText {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: liveState.texts.title
                        wrapMode: Text.WordWrap
                        font.pixelSize: 16
                        font.bold: true
                        color: "white"
                    }
                    ReadableText {
                        objectName: "subtitle"
                        Layout.fillWidth: true
                        text: liveState.texts.subtitle
                        wrapMode: Text.WordWrap
                        font.pixelSize: 11
                        color: view.secondary
                    }
                }
                LanguageSwitchPill {
                    objectName: "languageSwitch"
                    vm: view.vm
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: BarPalette.white(0.12)
        }

        ScrollView {
            id: scroll
            objectName: "cards"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 14

                Item { implicitHeight: 2 }

                LiveSetupPrimaryCard {
                    objectName: "primaryPlatformCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    live: liveState
                }
                LiveSetupDualStreamCard {
                    objectName: "dualStreamCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    live: liveState
                }
                LiveSetupBackupCard {
                    objectName: "backupAndQualityCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    live: liveState
                }
                LiveSetupShieldCard {
                    objectName: "shieldAndWebcamCard"
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    live: liveState
                }

                Item { implicitHeight: 4 }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: BarPalette.white(0.12)
        }

        Rectangle {
            objectName: "footerBar"
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 24
            color: BarPalette.black(0.2)
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 12
                ReadableText {
                    objectName: "shortcutTip"
                    Layout.fillWidth: true
                    text: liveState.shortcutTip
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    color: view.secondary
                }
                PlainButton {
                    id: broadcastButton
                    objectName: liveState.isLive ? "endButton" : "startButton"
                    text: liveState.isLive ? liveState.texts.end : liveState.texts.start
                    enabled: liveState.isLive || liveState.canStart
                    implicitWidth: broadcastLabel.implicitWidth + 28
                    implicitHeight: broadcastLabel.implicitHeight + 14
                    background: Rectangle {
                        radius: 7
                        color: broadcastButton.down ? Qt.darker(BarPalette.systemRed, 1.2) : BarPalette.systemRed
                    }
                    contentItem: Item {
                        Row {
                            id: broadcastLabel
                            anchors.centerIn: parent
                            spacing: 6
                            SymbolImage {
                                anchors.verticalCenter: parent.verticalCenter
                                name: liveState.isLive ? "stop.fill" : "dot.radiowaves.left.and.right"
                                size: 14
                                color: "white"
                            }
                            Text {
                                objectName: "label"
                                anchors.verticalCenter: parent.verticalCenter
                                text: broadcastButton.text
                                font.pixelSize: 13
                                font.bold: true
                                color: "white"
                            }
                        }
                    }
                    onClicked: liveState.isLive ? liveState.stopBroadcast() : liveState.startBroadcast()
                }
            }
        }
    }
}