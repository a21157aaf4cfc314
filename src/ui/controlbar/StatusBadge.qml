import QtQuick
import Brivora.Ui

// The top-right status capsule: while recording or paused the state, the
// elapsed time and status chips; while idle the armed sound trigger or
// schedule; otherwise only the empty capsule. It has no controls. Screen
// readers find it as a status whose every text is read; a state shown only
// by a symbol is named in words.
Item {
    id: badge
    required property QtObject vm

    Accessible.role: Accessible.StatusBar

    readonly property color recordingRed: Qt.rgba(1.0, 0.38, 0.34, 1)
    readonly property color armedPurple: Qt.rgba(0.8, 0.65, 1.0, 1)
    readonly property color scheduleGreen: Qt.rgba(0.25, 0.92, 0.45, 1)

    implicitWidth: capsule.implicitWidth + 8
    implicitHeight: capsule.implicitHeight + 8

    StatusBadgeState {
        id: status
        model: badge.vm
    }

    component Divider: Rectangle {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 1
        height: 16
        color: Qt.rgba(1, 1, 1, 0.18)
    }

    component ChipText: ReadableText {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        font.pixelSize: 11
        font.bold: true
    }

    Item {
        id: capsule
        anchors.centerIn: parent
        implicitWidth: content.implicitWidth + 28
        implicitHeight: content.implicitHeight + 16

        GlassCapsule {
            anchors.fill: parent
            fillOpacity: 0.38
            borderOpacity: 0.18
        }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 10

            Row {
                objectName: "recordingGroup"
                anchors.verticalCenter: parent.verticalCenter
                visible: status.content === "recording"
                spacing: 6
                Rectangle {
                    objectName: "stateDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 9
                    height: 9
                    radius: 4.5
                    color: status.isPaused ? BarPalette.systemOrange : BarPalette.systemRed
                }
                ChipText {
                    objectName: "stateLabel"
                    text: status.stateLabel
                    font.pixelSize: 12
                    color: status.isPaused ? BarPalette.systemOrange : badge.recordingRed
                }
                ChipText {
                    objectName: "elapsedText"
                    text: status.elapsedText
                    font.pixelSize: 12
                    font.family: "monospace"
                    color: "white"
                }
            }

            Row {
                objectName: "audioChips"
                anchors.verticalCenter: parent.verticalCenter
                visible: status.content === "recording" && status.showsAudioChips
                spacing: 10
                Divider {}
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.role: Accessible.Graphic
                        Accessible.name: status.systemAudioText
                        name: status.systemAudioOn ? "speaker.wave.2.fill" : "speaker.slash.fill"
                        size: 11
                        color: status.systemAudioOn ? Qt.rgba(0.22, 0.88, 0.38, 1) : BarPalette.systemGray
                    }
                    LevelMeterBars {
                        objectName: "badgeMeter"
                        anchors.verticalCenter: parent.verticalCenter
                        bars: status.systemAudioBars
                        isOn: status.systemAudioOn
                        activeColor: Qt.rgba(0.22, 0.88, 0.38, 1)
                        expandFullWidth: false
                        maxBarHeight: 13
                    }
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    readonly property color tint: status.micOn ? Qt.rgba(0.18, 0.9, 0.78, 1) : BarPalette.systemGray
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: status.micOn ? "mic.fill" : "mic.slash.fill"
                        size: 11
                        color: parent.tint
                    }
                    ChipText {
                        objectName: "micText"
                        text: status.micText
                        font.weight: Font.DemiBold
                        color: status.micOn ? Qt.rgba(0.18, 0.9, 0.78, 1) : Qt.rgba(1, 1, 1, 0.5)
                    }
                }
            }

            Row {
                objectName: "liveChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: status.content === "recording" && status.showsLive
                spacing: 10
                Divider {}
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Rectangle {
                        objectName: "liveDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: status.liveGood ? Qt.rgba(0.22, 0.94, 0.46, 1) : BarPalette.systemYellow
                    }
                    ChipText {
                        objectName: "liveText"
                        text: status.liveText
                        color: Qt.rgba(1.0, 0.45, 0.48, 1)
                    }
                }
            }

            Row {
                objectName: "shieldChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: status.content === "recording" && status.showsShield
                spacing: 10
                Divider {}
                ChipText {
                    text: status.shieldText
                    color: Qt.rgba(1.0, 0.8, 0.25, 1)
                }
            }

            Row {
                objectName: "listeningChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: status.content === "recording" && status.showsListening
                spacing: 10
                Divider {}
                ChipText {
                    objectName: "listeningText"
                    text: status.listeningText
                    color: Qt.rgba(0.35, 0.9, 1.0, 1)
                }
            }

            Row {
                objectName: "silenceChip"
                anchors.verticalCenter: parent.verticalCenter
                visible: status.content === "recording" && status.showsSilence
                spacing: 10
                Divider {}
                ChipText {
                    objectName: "silenceText"
                    text: status.silenceText
                    font.family: "monospace"
                    color: Qt.rgba(0.84, 0.7, 1.0, 1)
                }
            }

            Row {
                objectName: "armedGroup"
                anchors.verticalCenter: parent.verticalCenter
                visible: status.content === "soundArmed" || status.content === "scheduleArmed"
                spacing: 10
                readonly property bool sound: status.content === "soundArmed"
                readonly property color tint: sound ? badge.armedPurple : badge.scheduleGreen
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: parent.sound ? "sparkles" : "alarm.fill"
                    size: 11.5
                    color: parent.tint
                }
                ChipText {
                    objectName: "armedText"
                    text: parent.sound ? status.standbyText : status.scheduleText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    font.family: parent.sound ? Qt.application.font.family : "monospace"
                    color: "white"
                }
                ChipText {
                    objectName: "awakeText"
                    text: status.awakeText
                    color: parent.tint
                }
            }
        }
    }
}
