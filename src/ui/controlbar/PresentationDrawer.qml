import QtQuick
import QtQuick.Layouts
import Brivora.Ui

// The presentation drawer: the drawing palette switch, the click-ripple,
// cursor-halo and keystroke chips, the watermark settings, the library's
// trim and subtitle studio and, after a flexible gap, the drawer's close
// button. None of its buttons is ever disabled.
RowLayout {
    id: drawer
    required property QtObject vm
    required property ControlBarState frame

    spacing: 8

    PresentationDrawerState {
        id: presentation
        model: drawer.vm
    }

    // The one build of the drawer's buttons: a symbol and a text on a
    // rounded rectangle, 44 high.
    component DrawerButton: PlainButton {
        id: button
        property string symbol
        property real symbolSize: 11.5
        property string label
        property real labelSize: 11
        property int labelWeight: Font.Bold
        property real iconSpacing: 4
        property real sidePadding: 10
        property color foreground
        property color fill
        property color outline: "transparent"

        text: label
        implicitWidth: content.implicitWidth + 2 * sidePadding
        implicitHeight: 44
        background: Rectangle {
            radius: 11
            color: button.fill
            border.width: button.outline.a > 0 ? 1 : 0
            border.color: button.outline
        }
        contentItem: Item {
            Row {
                id: content
                anchors.centerIn: parent
                spacing: button.iconSpacing
                SymbolImage {
                    objectName: "symbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: button.symbol
                    size: button.symbolSize
                    color: button.foreground
                }
                Text {
                    objectName: "label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.label
                    font.pixelSize: Math.round(button.labelSize)
                    font.weight: button.labelWeight
                    color: button.foreground
                }
            }
        }
    }

    // An effect switch: yellow while on.
    component ToggleChip: DrawerButton {
        property bool isOn
        iconSpacing: 5
        foreground: isOn ? BarPalette.systemYellow : BarPalette.white(0.85)
        fill: isOn ? BarPalette.faded(BarPalette.systemYellow, 0.18) : BarPalette.white(0.08)
        outline: isOn ? BarPalette.faded(BarPalette.systemYellow, 0.75) : BarPalette.white(0.12)
    }

    DrawerButton {
        objectName: "paletteButton"
        symbol: "highlighter"
        symbolSize: 12
        label: presentation.paletteText
        labelSize: 11.5
        iconSpacing: 5
        sidePadding: 12
        foreground: presentation.paletteOpen ? "black" : "white"
        fill: presentation.paletteOpen ? BarPalette.systemYellow : Qt.rgba(0.45, 0.34, 0.08, 0.65)
        onClicked: presentation.togglePalette()
    }
    ToggleChip {
        objectName: "clickRippleChip"
        symbol: "target"
        label: presentation.clickRippleTitle
        isOn: presentation.clickRippleOn
        onClicked: presentation.toggleClickRipple()
    }
    ToggleChip {
        objectName: "cursorHaloChip"
        symbol: "circle.dashed.inset.filled"
        label: presentation.cursorHaloTitle
        isOn: presentation.cursorHaloOn
        onClicked: presentation.toggleCursorHalo()
    }
    ToggleChip {
        objectName: "keystrokeChip"
        symbol: "command.square.fill"
        label: presentation.keystrokeTitle
        isOn: presentation.keystrokeOn
        onClicked: presentation.toggleKeystrokeHUD()
    }
    DrawerButton {
        objectName: "watermarkButton"
        symbol: "seal.fill"
        label: presentation.watermarkText
        labelWeight: Font.DemiBold
        foreground: presentation.watermarkOn ? BarPalette.systemYellow : BarPalette.white(0.86)
        fill: BarPalette.white(0.09)
        onClicked: presentation.openWatermarkSettings()
    }
    DrawerButton {
        objectName: "trimButton"
        symbol: "captions.bubble.fill"
        label: presentation.trimText
        foreground: Qt.rgba(0.86, 0.72, 1.0, 1)
        fill: BarPalette.faded(BarPalette.systemPurple, 0.24)
        onClicked: presentation.openTrimStudio()
    }
    Item {
        objectName: "drawerSpacer"
        Layout.fillWidth: true
        Layout.minimumWidth: 4
    }
    CollapseDrawerButton { frame: drawer.frame }
}
