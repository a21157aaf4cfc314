import QtQuick
import Brivora.Ui

// Record, or pause/resume and stop while a recording runs; then screenshot,
// the save folder and format menu, settings and quit.
Row {
    id: section
    required property QtObject vm

    objectName: "recordingActionSection"
    spacing: 7

    RecordingSectionState {
        id: recording
        model: section.vm
    }

    // A capsule of the primary controls: icon and text side by side.
    component PrimaryButton: PlainButton {
        id: primary
        property Component leadingIcon
        property string label
        property int labelSize
        property int labelWeight: Font.Bold
        property real iconSpacing
        property real sidePadding
        property color capsuleColour: "transparent"
        property Gradient capsuleGradient: null
        property color shadowColour: "transparent"
        property real shadowBlur

        text: label
        implicitWidth: labelRow.implicitWidth + 2 * sidePadding
        background: Item {
            PlainShadow {
                anchors.fill: parent
                visible: primary.shadowBlur > 0
                colour: primary.shadowColour
                blur: primary.shadowBlur
                cornerRadius: height / 2
                offsetY: 2
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: primary.capsuleColour
                gradient: primary.capsuleGradient
            }
        }
        contentItem: Item {
            Row {
                id: labelRow
                anchors.centerIn: parent
                spacing: primary.iconSpacing
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: primary.leadingIcon
                }
                Text {
                    objectName: "label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: primary.label
                    font.pixelSize: primary.labelSize
                    font.weight: primary.labelWeight
                    color: "white"
                }
            }
        }
    }

    PrimaryButton {
        objectName: "recordButton"
        visible: !recording.showsPauseAndStop
        enabled: recording.recordEnabled
        implicitHeight: 44
        label: recording.recordText
        labelSize: 13
        iconSpacing: 6
        sidePadding: 15
        helpText: recording.recordHelp
        leadingIcon: Rectangle {
            width: 9
            height: 9
            radius: 4.5
            color: "white"
        }
        capsuleGradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1.0, 0.28, 0.24, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.86, 0.14, 0.18, 1) }
        }
        shadowColour: BarPalette.faded(BarPalette.systemRed, 0.45)
        shadowBlur: 8
        onClicked: recording.toggleRecording()
    }

    PrimaryButton {
        objectName: "pauseButton"
        visible: recording.showsPauseAndStop
        implicitHeight: 40
        label: recording.pauseText
        labelSize: 12
        labelWeight: Font.DemiBold
        iconSpacing: 4
        sidePadding: 11
        leadingIcon: SymbolImage {
            objectName: "symbol"
            name: recording.pauseSymbol
            size: 12
            color: "white"
        }
        capsuleColour: recording.isPaused ? BarPalette.faded(BarPalette.systemOrange, 0.85) : BarPalette.white(0.16)
        onClicked: recording.togglePauseResume()
    }

    PrimaryButton {
        objectName: "stopButton"
        visible: recording.showsPauseAndStop
        implicitHeight: 42
        label: recording.stopText
        labelSize: 12
        iconSpacing: 5
        sidePadding: 13
        leadingIcon: Rectangle {
            width: 10
            height: 10
            radius: 2.5
            color: "white"
        }
        capsuleGradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1.0, 0.26, 0.22, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.85, 0.14, 0.16, 1) }
        }
        shadowColour: BarPalette.faded(BarPalette.systemRed, 0.45)
        shadowBlur: 6
        onClicked: recording.stop()
    }

    IconTile {
        objectName: "screenshotTile"
        symbol: "camera.fill"
        caption: recording.shotText
        helpText: recording.shotHelp
        onClicked: recording.takeScreenshot()
    }

    PlainButton {
        id: folderButton
        objectName: "folderMenuButton"
        implicitWidth: 78
        implicitHeight: 44
        helpText: recording.folderHelp
        background: Rectangle {
            radius: 11
            color: BarPalette.white(0.1)
            border.width: 1
            border.color: BarPalette.white(0.12)
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 3
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "folder.fill"
                    size: 12.5
                    color: BarPalette.white(0.9)
                }
                Text {
                    objectName: "badge"
                    anchors.verticalCenter: parent.verticalCenter
                    text: recording.formatBadge
                    font.family: "monospace"
                    font.pixelSize: 11
                    font.bold: true
                    color: BarPalette.white(0.9)
                }
            }
        }
        onClicked: folderMenu.popup(folderButton)
        PullDownMenu {
            id: folderMenu
            objectName: "folderMenu"
            entries: recording.folderMenuEntries
            onChosen: choice => recording.chooseFolderMenuItem(choice)
        }
    }

    IconTile {
        objectName: "settingsTile"
        symbol: "gearshape.fill"
        caption: recording.setupText
        helpText: recording.setupHelp
        onClicked: recording.openSettings()
    }

    IconTile {
        objectName: "quitTile"
        tileWidth: 48
        symbol: "power"
        symbolSize: 13.5
        caption: recording.quitText
        foreground: Qt.rgba(1.0, 0.62, 0.60, 1)
        fill: Qt.rgba(0.90, 0.22, 0.22, 0.14)
        stroke: Qt.rgba(1.0, 0.42, 0.40, 0.28)
        helpText: recording.quitHelp
        onClicked: recording.quit()
    }
}
