import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brivora.Ui

// The terms of use and copyright notice, accepted once before the workspace
// opens. The two ticks belong to the view and live as long as its window.
Pane {
    id: view
    required property ViewModelBridge vm
    property bool checkCopyrightCompliance: false
    property bool checkTermsOfUse: false

    function tr(ko, en) { return vm.isKorean ? ko : en }

    width: 650
    padding: 22
    palette.window: "#1e1e20"
    palette.windowText: "white"
    palette.text: "white"
    palette.buttonText: "white"
    palette.button: "#3a3a3e"
    background: Rectangle { color: "#1e1e20" }

    component LegalSection: ColumnLayout {
        property string title
        property string body
        spacing: 5
        Layout.fillWidth: true
        ReadableText {
            text: parent.title
            font.bold: true
            color: "#8cc8ff"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
        }
        ReadableText {
            text: parent.body
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.86)
            lineHeight: font.pixelSize + 3
            lineHeightMode: Text.FixedHeight
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    // A required tick whose whole statement stays readable: it wraps
    // instead of being cut off.
    component ConsentCheck: CheckBox {
        id: check
        font.weight: Font.DemiBold
        Layout.fillWidth: true
        contentItem: Text {
            leftPadding: check.indicator.width + check.spacing
            text: check.text
            font: check.font
            color: check.palette.windowText
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 15

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: 46
                implicitHeight: 46
                radius: 11
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(0.2, 0.55, 1, 1) }
                    GradientStop { position: 1; color: Qt.rgba(0.1, 0.3, 0.8, 1) }
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: "checkmark.shield.fill"
                    size: 24
                    color: "white"
                }
            }
            ColumnLayout {
                spacing: 3
                Layout.fillWidth: true
                ReadableText {
                    objectName: "titleText"
                    text: view.vm.fullName + view.tr(" — 이용약관 및 저작권 준수 안내", " — Terms of Use & Copyright Notice")
                    font.bold: true
                    font.pixelSize: 16
                    color: "white"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
                ReadableText {
                    text: view.tr("안전하고 적법한 프로그램 사용을 위해 최초 1회 아래 필수 사항을 확인하고 동의해 주세요.",
                                  "Please review and accept the legal compliance notice once before using " + view.vm.fullName + ".")
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.6)
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
            }
            LanguageSwitchPill { vm: view.vm }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.15) }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 250
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.28)
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 1
            ScrollView {
                id: articles
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                ColumnLayout {
                    width: articles.availableWidth - 28
                    x: 14
                    y: 14
                    spacing: 12
                    LegalSection {
                        objectName: "article1"
                        title: view.tr("제1조 (합법적 사용 목적 및 저작권법 준수)", "1. Lawful Use & Copyright Compliance")
                        body: view.tr("• 본 소프트웨어(" + view.vm.fullName + ")는 화상회의·웨비나 기록, 본인의 강의·튜토리얼 제작, 개인 학습 노트 및 생방송 송출 등 적법한 목적을 위해 제공됩니다.\n"
                                      + "• 저작권자의 사전 허락 없이 제3자의 유료 영상물·방송·저작물을 무단 복제, 공유, 판매, 배포하는 행위는 대한민국 저작권법 및 국제 저작권 협약에 의해 금지되며, 위반 시 발생하는 모든 민·형사상 법적 책임은 전적으로 사용자 본인에게 있습니다.",
                                      "• " + view.vm.fullName + " is provided strictly for lawful uses such as recording authorized meetings/webinars, creating tutorials, personal study, and live broadcasting.\n"
                                      + "• Unauthorized reproduction, distribution, or sharing of copyrighted third-party content violates copyright laws; the user assumes full sole legal responsibility for all recorded materials.")
                    }
                    LegalSection {
                        objectName: "article2"
                        title: view.tr("제2조 (기술적 보호조치(DRM) 존중 고지)", "2. Respect for Digital Rights Management (DRM)")
                        body: view.tr("• 본 소프트웨어는 운영체제(Linux) 및 콘텐츠 제공자의 기술적 보호조치(FairPlay, HDCP, Widevine 등 DRM)를 우회하거나 무력화하지 않습니다.\n"
                                      + "• 저작권 보호가 적용된 미디어 재생 시 화면이 검게 보호되는 것은 정상적인 보안 동작입니다.",
                                      "• This software strictly respects all OS and content-provider DRM protections (FairPlay, HDCP, Widevine) and never circumvents technical protection measures.")
                    }
                    Item { implicitHeight: 2 }
                }
            }
        }

        ColumnLayout {
            spacing: 9
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            ConsentCheck {
                objectName: "copyrightCheck"
                checked: view.checkCopyrightCompliance
                onToggled: view.checkCopyrightCompliance = checked
                text: view.tr("[필수] 저작권법을 준수하여 합법적 용도로만 사용하며, 무단 복제·유포 시 책임은 사용자 본인에게 있음에 동의합니다.",
                              "[Required] I agree to comply with copyright laws and accept sole responsibility for all recorded content.")
            }
            ConsentCheck {
                objectName: "termsCheck"
                checked: view.checkTermsOfUse
                onToggled: view.checkTermsOfUse = checked
                text: view.tr("[필수] 소프트웨어 이용약관에 동의하며, DRM 등 기술적 보호조치를 존중하고 우회하지 않겠습니다.",
                              "[Required] I agree to the software terms of use and will respect DRM and other technical protection measures.")
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                id: declineButton
                objectName: "declineButton"
                text: view.tr("동의하지 않고 종료", "Decline & Quit")
                // Drawn as plain text: a button's own label would take the
                // "&" for a keyboard mnemonic.
                contentItem: Text {
                    text: declineButton.text
                    font: declineButton.font
                    color: declineButton.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: view.vm.quit()
            }
            Item { Layout.fillWidth: true }
            Button {
                id: acceptButton
                objectName: "acceptButton"
                enabled: view.checkCopyrightCompliance && view.checkTermsOfUse
                font.bold: true
                text: view.tr("모두 동의하고 " + view.vm.shortName + " 시작하기", "Accept & Continue to " + view.vm.shortName)
                contentItem: Row {
                    spacing: 6
                    SymbolImage { name: "checkmark.circle.fill"; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: acceptButton.text; font: acceptButton.font; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                }
                background: Rectangle { radius: 6; color: acceptButton.enabled ? "#0a6cff" : "#3b4a66" }
                onClicked: view.vm.acceptLegalTermsAndProceed()
            }
        }
    }
}
