import QtQuick
import QtQuick.Controls
import Brivora.Ui

// "한글" | "ENG": shows the interface language and switches it with one click.
Rectangle {
    id: pill
    required property ViewModelBridge vm

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.09)
    border.color: Qt.rgba(1, 1, 1, 0.14)
    border.width: 1

    ToolTip.visible: hover.hovered
    ToolTip.text: vm.isKorean ? "표시 언어 변경 (한국어 / English)" : "Switch display language (Korean / English)"
    HoverHandler { id: hover }

    Row {
        id: segments
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: [{ code: "ko", label: "한글" }, { code: "en", label: "ENG" }]
            delegate: AbstractButton {
                id: segment
                required property var modelData
                readonly property bool selected: (modelData.code === "ko") === pill.vm.isKorean
                objectName: "languageSegment_" + modelData.code
                text: modelData.label
                padding: 0
                implicitWidth: label.implicitWidth + 16
                implicitHeight: label.implicitHeight + 8
                background: Rectangle {
                    radius: height / 2
                    color: segment.selected ? Qt.rgba(0.3, 0.94, 0.5, 1) : "transparent"
                }
                contentItem: Text {
                    id: label
                    text: segment.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 11
                    font.bold: true
                    color: segment.selected ? "black" : Qt.rgba(1, 1, 1, 0.75)
                }
                onClicked: pill.vm.setLanguage(modelData.code)
            }
        }
    }
}
