import QtQuick
import Brivora.Ui

// The row above the bar's card: the black-screen warning, else the model's
// status message, else nothing.
Item {
    id: banner
    required property ControlBarState frame
    readonly property bool blackScreen: frame.bannerKind === "blackScreen"

    visible: frame.bannerKind !== "none"
    implicitWidth: (blackScreen ? warning : toast).implicitWidth + 28
    implicitHeight: (blackScreen ? warning : toast).implicitHeight + (blackScreen ? 16 : 12)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: BarPalette.black(banner.blackScreen ? 0.85 : 0.78)
        border.width: 1
        border.color: banner.blackScreen ? BarPalette.faded(BarPalette.systemYellow, 0.55) : BarPalette.white(0.18)
    }

    Row {
        id: warning
        objectName: "blackScreenBanner"
        anchors.centerIn: parent
        visible: banner.blackScreen
        spacing: 8
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle.fill"
            size: 13
            color: BarPalette.systemYellow
        }
        ReadableText {
            objectName: "blackScreenText"
            anchors.verticalCenter: parent.verticalCenter
            text: banner.frame.blackScreenText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
        }
    }

    Text {
        id: toast
        objectName: "toastText"
        // Announced by screen readers as it appears and changes.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        anchors.centerIn: parent
        visible: banner.frame.bannerKind === "toast"
        text: banner.frame.toastText
        font.pixelSize: 12
        font.weight: Font.Medium
        color: "white"
    }
}
