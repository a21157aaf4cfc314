import QtQuick
import QtQuick.Controls.Basic
import Brivora.Ui

// A pop-up choice among `texts`, drawn in the dark look of the windows.
// `activated` reports the user's choice; `currentIndex` follows the owner.
// The choices are counted, not listed, as the model: other texts (another
// language) then leave the choice alone, where a new list would reset it.
ComboBox {
    id: picker
    property var texts: []
    property real pixelSize: 12

    model: texts.length
    displayText: currentIndex >= 0 && currentIndex < texts.length ? texts[currentIndex] : ""
    implicitHeight: 24
    Accessible.name: displayText
    font.pixelSize: Math.round(pixelSize)
    leftPadding: 7
    rightPadding: 18

    background: Rectangle {
        radius: 6
        color: picker.pressed ? BarPalette.white(0.16) : BarPalette.white(0.1)
        border.width: 1
        border.color: BarPalette.white(0.14)
    }
    contentItem: Text {
        objectName: "pickerText"
        text: picker.displayText
        font: picker.font
        color: "white"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: SymbolImage {
        x: picker.width - width - 5
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.down"
        size: 10
        color: BarPalette.white(0.7)
    }
    delegate: ItemDelegate {
        id: choice
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        height: 22
        highlighted: picker.highlightedIndex === index
        contentItem: Text {
            text: picker.texts[choice.index] ?? ""
            font: picker.font
            color: "white"
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 4
            color: choice.highlighted ? Qt.rgba(0.04, 0.52, 1.0, 1) : "transparent"
        }
    }
    popup: Popup {
        y: picker.height + 2
        width: Math.max(picker.width, 64)
        implicitHeight: Math.min(contentItem.implicitHeight + 8, 260)
        padding: 4
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: picker.popup.visible ? picker.delegateModel : null
            currentIndex: picker.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            radius: 7
            color: Qt.rgba(0.17, 0.17, 0.18, 1)
            border.width: 1
            border.color: BarPalette.white(0.16)
        }
    }
}
