import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The live drawer: going live (or the running broadcast's status and its
// end), the privacy shield, and the round webcam with its corner and the
// live settings. The broadcast group takes the width the row leaves.
RowLayout {
    id: drawer
    required property QtObject vm

    readonly property color liveGreen: Qt.rgba(0.28, 0.94, 0.5, 1)
    readonly property color shieldAmber: Qt.rgba(1.0, 0.78, 0.22, 1)

    objectName: "liveStreamDrawer"
    spacing: 10

    LiveDrawerState {
        id: live
        model: drawer.vm
    }

    // A control drawn as a leading icon and a one-line text on its own
    // background.
    component LabelButton: PlainButton {
        id: labelled
        property Component leadingIcon
        property string label
        property int labelSize: 11
        property color foreground: "white"
        property real iconSpacing: 5
        property real sidePadding

        text: label
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        implicitWidth: labelRow.implicitWidth + 2 * sidePadding
        contentItem: Item {
            Row {
                id: labelRow
                anchors.centerIn: parent
                spacing: labelled.iconSpacing
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: labelled.leadingIcon
                }
                Text {
                    objectName: "label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: labelled.label
                    font.pixelSize: labelled.labelSize
                    font.bold: true
                    color: labelled.foreground
                }
            }
        }
    }

    DrawerCard {
        objectName: "broadcastGroup"
        Layout.fillWidth: true
        implicitHeight: 50
        strokeColour: Qt.rgba(1.0, 0.36, 0.42, 0.32)

        Row {
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            spacing: 8

            LabelButton {
                objectName: "goLiveButton"
                visible: !live.streaming
                implicitHeight: 36
                sidePadding: 13
                label: live.goLiveText
                labelSize: 12
                leadingIcon: SymbolImage {
                    name: "dot.radiowaves.left.and.right"
                    size: 12
                    color: "white"
                }
                background: Rectangle {
                    radius: height / 2
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(1.0, 0.24, 0.32, 1) }
                        GradientStop { position: 1; color: Qt.rgba(0.82, 0.12, 0.28, 1) }
                    }
                }
                onClicked: live.startBroadcast()
            }

            LabelButton {
                objectName: "streamKeyButton"
                visible: !live.streaming
                implicitHeight: 34
                sidePadding: 10
                label: live.streamKeyText
                leadingIcon: SymbolImage {
                    objectName: "symbol"
                    name: live.streamKeySymbol
                    size: 10.5
                    color: live.hasStreamKey ? drawer.liveGreen : BarPalette.systemOrange
                }
                background: Rectangle {
                    radius: 9
                    color: BarPalette.white(0.11)
                }
                onClicked: live.openLiveSetup()
            }

            LabelButton {
                id: localCopy
                objectName: "localCopyButton"
                visible: !live.streaming
                implicitHeight: 34
                sidePadding: 9
                iconSpacing: 4
                label: live.localCopyText
                foreground: live.localCopyOn ? drawer.liveGreen : BarPalette.white(0.62)
                helpText: live.localCopyHelp
                leadingIcon: SymbolImage {
                    objectName: "symbol"
                    name: live.localCopySymbol
                    size: 10.5
                    color: localCopy.foreground
                }
                background: Rectangle {
                    radius: 9
                    color: BarPalette.white(0.08)
                }
                onClicked: live.toggleLocalCopy()
            }

            LabelButton {
                objectName: "endLiveButton"
                visible: live.streaming
                implicitHeight: 36
                sidePadding: 12
                label: live.endLiveText
                labelSize: 12
                leadingIcon: Rectangle {
                    width: 9
                    height: 9
                    radius: 2.5
                    color: "white"
                }
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(0.9, 0.18, 0.22, 1)
                }
                onClicked: live.stopBroadcast()
            }

            // The running broadcast's status: screen readers find it as
            // such and read its lines, each change of time or link sent as
            // a line's new name.
            Column {
                objectName: "statusBlock"
                Accessible.role: Accessible.StatusBar
                anchors.verticalCenter: parent.verticalCenter
                visible: live.streaming
                spacing: 2
                Row {
                    spacing: 5
                    Rectangle {
                        objectName: "statusDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: live.signalState === "good" ? Qt.rgba(0.22, 0.94, 0.46, 1)
                             : live.signalState === "failed" ? BarPalette.systemRed
                             : live.signalState === "idle" ? BarPalette.systemGray : BarPalette.systemYellow
                    }
                    ReadableText {
                        objectName: "statusText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: live.statusText
                        font.family: "monospace"
                        font.pixelSize: 11
                        font.bold: true
                        color: "white"
                    }
                }
                ReadableText {
                    objectName: "destinationText"
                    text: live.destinationText
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: BarPalette.white(0.68)
                }
            }
        }
    }

    PlainButton {
        id: shield
        readonly property color foreground: live.shieldOn ? "black" : "white"

        objectName: "privacyShieldButton"
        text: live.shieldTitle
        Accessible.description: live.shieldSubtitle
        implicitWidth: shieldRow.implicitWidth + 24
        implicitHeight: 50
        background: Rectangle {
            radius: 12
            color: live.shieldOn ? drawer.shieldAmber : BarPalette.white(0.08)
            border.width: 1.2
            border.color: live.shieldOn ? drawer.shieldAmber : BarPalette.faded(drawer.shieldAmber, 0.35)
        }
        contentItem: Item {
            Row {
                id: shieldRow
                anchors.centerIn: parent
                spacing: 7
                SymbolImage {
                    objectName: "symbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: live.shieldSymbol
                    size: 15
                    color: live.shieldOn ? "black" : Qt.rgba(1.0, 0.8, 0.3, 1)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1.5
                    Text {
                        objectName: "title"
                        text: live.shieldTitle
                        font.pixelSize: 11
                        font.bold: true
                        color: shield.foreground
                    }
                    Text {
                        objectName: "subtitle"
                        text: live.shieldSubtitle
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: live.shieldOn ? BarPalette.black(0.75) : BarPalette.white(0.6)
                    }
                }
            }
        }
        onClicked: live.togglePrivacyShield()
    }

    DrawerCard {
        objectName: "webcamGroup"
        implicitHeight: 50
        strokeColour: BarPalette.faded(BarPalette.systemCyan, 0.28)

        Row {
            Layout.alignment: Qt.AlignVCenter
            spacing: 7

            LabelButton {
                id: webcam
                objectName: "webcamButton"
                implicitHeight: 34
                sidePadding: 10
                label: live.webcamText
                foreground: live.webcamOn ? "black" : "white"
                leadingIcon: SymbolImage {
                    objectName: "symbol"
                    name: live.webcamSymbol
                    size: 13.5
                    color: webcam.foreground
                }
                background: Rectangle {
                    radius: height / 2
                    color: live.webcamOn ? Qt.rgba(0.25, 0.94, 0.56, 1) : BarPalette.white(0.11)
                }
                onClicked: live.toggleWebcam()
            }

            Row {
                objectName: "cornerChips"
                anchors.verticalCenter: parent.verticalCenter
                visible: live.webcamOn
                spacing: 3
                Repeater {
                    model: live.cornerChips
                    MiniQuickChip {
                        objectName: "cornerChip"
                        anchors.verticalCenter: parent.verticalCenter
                        required property var modelData
                        required property int index
                        title: modelData.title
                        isSelected: modelData.selected
                        onClicked: live.chooseCorner(index)
                    }
                }
            }

            PlainButton {
                objectName: "liveSettingsButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 28
                implicitHeight: 32
                helpText: live.settingsHelp
                background: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: 28
                        height: 28
                        radius: 14
                        color: BarPalette.white(0.1)
                    }
                }
                contentItem: Item {
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "slider.horizontal.3"
                        size: 11.5
                        color: BarPalette.white(0.8)
                    }
                }
                onClicked: live.openLiveSetup()
            }
        }
    }
}
