/*
 * Lays out and paints a report, described by a ReportDef, on a paged paint device. ReportRenderer
 * only holds the definition, the rows and the date; each render builds a Pass, which turns twips
 * into device units through the device's logical resolution, works out every column's left edge
 * and clip width once, and then paints the report header, the page headers, the detail lines and
 * the footers. A new page starts whenever the next line would reach the page footer. CharWidths
 * remembers each character's advance so long values are cut to their column without shaping them.
 * pageLayout gives the A4 page with the report's margins, used by the preview's printer and by
 * writePdf.
 */
#include "report_renderer.h"

#include "common/formats.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QHash>
#include <QVector>
#include <algorithm>
#include <array>

namespace reports {

namespace {

// 1440 twips to the inch over 72 points to the inch gives 20; pageLayout divides the margins by
// it, so a 1440-twip margin becomes 72 points.
constexpr double kTwipsPerPoint = 20.0;

// Widths of characters in one font on one device, remembered as they are
// met: a text is measured by adding up its characters, without shaping it.
class CharWidths {
public:
    // Each entry starts at -1, meaning that character has not been measured yet.
    explicit CharWidths(const QFontMetricsF &metrics) : m_metrics(metrics) { m_latin.fill(-1); }

    // The part of `text` that fits in `width` device units: the whole text,
    // or its longest beginning that does.
    QString cut(const QString &text, double width)
    {
        // Advances are added one character at a time; example with advances of 5 and a width of
        // 12: the third character brings the sum to 15, above 12, so the first two are returned. A
        // character that exactly reaches the width is kept.
        double used = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            used += of(text.at(i));
            if (used > width)
                return text.left(i);
        }
        return text;
    }

private:
    double of(QChar c)
    {
        const char16_t u = c.unicode();
        // Code units below 256 are cached in the array, the rest in the hash; either way each
        // character is measured at most once for this object.
        if (u < m_latin.size()) {
            double &w = m_latin[u];
            if (w < 0)
                w = m_metrics.horizontalAdvance(c);
            return w;
        }
        auto it = m_other.constFind(u);
        if (it == m_other.constEnd())
            it = m_other.insert(u, m_metrics.horizontalAdvance(c));
        return it.value();
    }

    // Held by reference: in Pass, m_metrics is declared before m_widths, so it is constructed
    // first and lives as long as the cache that reads it.
    const QFontMetricsF &m_metrics;
    std::array<double, 256> m_latin;
    QHash<char16_t, double> m_other;
};

// One pass over the pages of a report on one device.
class Pass {
public:
    // m_tx and m_ty are device units per twip; at 600 dpi that is 600/1440, so 1440 twips become
    // 600 units.
    Pass(const ReportDef &def, const ReportData &data, const QDate &date, QPainter &painter,
         QPagedPaintDevice &device)
        : m_def(def), m_data(data), m_date(date), m_p(painter), m_device(device),
          m_tx(device.logicalDpiX() / 1440.0), m_ty(device.logicalDpiY() / 1440.0),
          m_detail(ReportRenderer::detailFont()), m_heading(ReportRenderer::detailFont()),
          m_metrics(m_detail, &device), m_widths(m_metrics)
    {
        m_heading.setBold(true);
        // Every step down the page, for rows, headings and footer, is the detail font's height
        // plus a quarter.
        m_line = m_metrics.height() * 1.25;
        m_ascent = m_metrics.ascent();
        m_pageHeight = device.height();
        // The page footer takes the page's last line; detail lines must end above m_footerTop.
        m_footerTop = m_pageHeight - m_line;

        // Each field runs up to its given width, or to the next field's
        // left edge, or to the edge of the report.
        QList<int> edges;
        // Example: fields at 0, 2000 and 5000 on a 9000-twip page give sorted edges 0, 2000, 5000,
        // 9000, so columns with width 0 get 2000, 3000 and 4000. Fields sharing an edge both reach
        // the next larger one.
        for (const Column &c : def.columns)
            edges << c.fieldAt;
        edges << def.pageWidth;
        std::sort(edges.begin(), edges.end());
        for (const Column &c : def.columns) {
            int right = def.pageWidth;
            for (int e : std::as_const(edges))
                if (e > c.fieldAt) {
                    right = e;
                    break;
                }
            // A width that comes out negative is clamped to 0 below; cut then keeps at most a
            // beginning whose advances add up to 0.
            const int width = c.width > 0 ? c.width : right - c.fieldAt;
            m_fieldX << x(c.fieldAt);
            m_fieldWidth << x(std::max(width, 0));
        }
    }

    // Returns the number of pages; pageDone gets each page number after that page's footer and
    // before the next page starts.
    int run(const std::function<void(int)> &pageDone)
    {
        int page = 1;
        double y = reportHeader();
        y = pageHeader(y);
        m_p.setFont(m_detail);
        // Closes the page with its footer and starts the next one with the column headings at its
        // top; later pages have no report header.
        const auto nextPage = [&] {
            pageFooter(page);
            if (pageDone)
                pageDone(page);
            m_device.newPage();
            ++page;
            y = pageHeader(0);
            m_p.setFont(m_detail);
        };
        for (const QStringList &row : m_data.rows) {
            // A row moves to a new page only when its line would go past the footer's top.
            if (y + m_line > m_footerTop)
                nextPage();
            detail(row, y);
            y += m_line;
        }
        // The box is drawn only on complete rows, half a line below the last row and 1.6 lines
        // tall; when it does not fit above the footer it moves whole to a new page.
        if (m_def.total && m_data.complete) {
            const double box = m_line * 1.6;
            if (y + m_line * 0.5 + box > m_footerTop)
                nextPage();
            reportFooter(y + m_line * 0.5, box);
        }
        pageFooter(page);
        if (pageDone)
            pageDone(page);
        return page;
    }

private:
    double x(int twips) const { return twips * m_tx; }
    double yUnits(int twips) const { return twips * m_ty; }

    // The business name (two lines in its box), the date, and the title
    // across the page. Returns where the page header starts.
    double reportHeader()
    {
        const QFont business = ReportRenderer::businessFont();
        const QFontMetricsF businessMetrics(business, &m_device);
        // The box is businessWidth twips wide and 2.2 business-font lines tall, so the wrapped
        // name takes up to two lines.
        const QRectF nameBox(0, 0, x(m_def.businessWidth), businessMetrics.height() * 2.2);
        m_p.setFont(business);
        m_p.drawText(nameBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, BusinessName);
        m_p.setFont(m_heading);
        // The date's baseline matches the first line of the business name.
        m_p.drawText(QPointF(x(m_def.dateAt), businessMetrics.ascent()), fmt::formatDate(m_date));

        const QFont title = ReportRenderer::titleFont();
        const QFontMetricsF titleMetrics(title, &m_device);
        // The title starts half a detail line below the name box; the page header starts one line
        // below the title.
        const double top = nameBox.bottom() + m_line * 0.5;
        m_p.setFont(title);
        m_p.drawText(QRectF(0, top, x(m_def.pageWidth), titleMetrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     m_def.title);
        return top + titleMetrics.height() + m_line;
    }

    double pageHeader(double y)
    {
        m_p.setFont(m_heading);
        for (const Column &c : m_def.columns)
            m_p.drawText(QPointF(x(c.headingAt), y + m_ascent), c.heading);
        y += m_line;
        if (m_def.ruleUnderHeadings) {
            // The rule lies just above the end of the heading line, and 0.3 of a line is added
            // below it.
            const double rule = y - m_line * 0.1;
            m_p.drawLine(QPointF(0, rule), QPointF(x(m_def.pageWidth), rule));
            y += m_line * 0.3;
        }
        return y + m_line * 0.2;
    }

    void detail(const QStringList &row, double y)
    {
        const double baseline = y + m_ascent;
        for (qsizetype i = 0; i < m_fieldX.size(); ++i) {
            // value(i) gives an empty string past the end of a short row, so missing values leave
            // their columns blank.
            const QString value = row.value(i);
            if (value.isEmpty())
                continue;
            // The value is clipped to the longest beginning that fits the column, with no
            // ellipsis.
            m_p.drawText(QPointF(m_fieldX[i], baseline), m_widths.cut(value, m_fieldWidth[i]));
        }
    }

    void pageFooter(int page)
    {
        m_p.setFont(m_detail);
        const double baseline = m_footerTop + m_ascent;
        m_p.drawText(QPointF(x(m_def.pageLabelAt), baseline), QStringLiteral("Pagina"));
        m_p.drawText(QPointF(x(m_def.pageNumberAt), baseline), QString::number(page));
    }

    void reportFooter(double y, double height)
    {
        const TotalBox &total = *m_def.total;
        const QRectF box(x(total.left), y, x(total.width), height);
        m_p.drawRect(box);
        // 90 twips of padding on each side; the label is drawn on the left and the total on the
        // right, both centred vertically.
        const QRectF inside = box.adjusted(x(90), 0, -x(90), 0);
        m_p.setFont(m_heading);
        m_p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, total.label);
        m_p.drawText(inside, Qt::AlignRight | Qt::AlignVCenter, m_data.total);
    }

    const ReportDef &m_def;
    const ReportData &m_data;
    QDate m_date;
    QPainter &m_p;
    QPagedPaintDevice &m_device;
    double m_tx, m_ty;
    QFont m_detail, m_heading;
    QFontMetricsF m_metrics;
    CharWidths m_widths;
    double m_line = 0, m_ascent = 0, m_pageHeight = 0, m_footerTop = 0;
    QVector<double> m_fieldX, m_fieldWidth;
};

} // namespace

QPageLayout pageLayout(const ReportDef &def)
{
    // The margins go from twips to points, the unit the layout is built in.
    const QMarginsF margins(def.margins.left / kTwipsPerPoint, def.margins.top / kTwipsPerPoint,
                            def.margins.right / kTwipsPerPoint, def.margins.bottom / kTwipsPerPoint);
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Point);
}

ReportRenderer::ReportRenderer(const ReportDef &def, const ReportData &data, const QDate &date)
    : m_def(def), m_data(data), m_date(date)
{
}

QFont ReportRenderer::detailFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Listing lines are plain Latin text: laid out glyph by glyph, without
    // the shaping engine, which would take most of a long listing's time.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(8);
    return font;
}

QFont ReportRenderer::titleFont()
{
    QFont font = detailFont();
    font.setPointSizeF(14);
    font.setBold(true);
    return font;
}

QFont ReportRenderer::businessFont()
{
    QFont font = detailFont();
    font.setPointSizeF(12);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

int ReportRenderer::render(QPagedPaintDevice &device, const std::function<void(int)> &pageDone) const
{
    QPainter painter;
    // When the painter cannot begin on the device nothing is drawn and 0 pages are reported.
    if (!painter.begin(&device))
        return 0;
    const int pages = render(painter, device, pageDone);
    painter.end();
    return pages;
}

int ReportRenderer::render(QPainter &painter, QPagedPaintDevice &device, const std::function<void(int)> &pageDone) const
{
    // A new Pass for each render, so positions and character widths are measured on the device
    // being painted.
    Pass pass(m_def, m_data, m_date, painter, device);
    return pass.run(pageDone);
}

int writePdf(const QString &path, const ReportDef &def, const ReportData &data, const QDate &date)
{
    QPdfWriter writer(path);
    writer.setPageLayout(pageLayout(def));
    // At 600 dpi each twip is 600/1440 of a device unit.
    writer.setResolution(600);
    writer.setTitle(def.title);
    writer.setCreator(BusinessName);
    return ReportRenderer(def, data, date).render(writer);
}

} // namespace reports
