// Read-along marks in the page view. This runs in the application's own script
// world: the page's scripts neither see it nor change the DOM functions it
// calls. It changes nothing of the page but the one layer it adds while
// something is marked, and the scroll position.
if (!window.orvantaReadAlong) {
    window.orvantaReadAlong = (() => {
        // Text inside these is drawn differently or not at all; the text read
        // aloud leaves it out too.
        const skipped = new Set(['script', 'style', 'noscript', 'template', 'textarea',
            'select', 'option', 'datalist', 'title']);
        let nodes = [];
        // Per node: whether the page keeps its line breaks.
        let keepsBreaks = [];
        let token = '';
        let host = null;
        let layer = null;
        let last = null;
        let shownSentence = '';

        function isShown(node) {
            const parent = node.parentElement;
            if (!parent || skipped.has(parent.localName) || !/\S/.test(node.data))
                return false;
            if (parent.getClientRects().length === 0)
                return false;
            return getComputedStyle(parent).visibility === 'visible';
        }

        function remove() {
            if (host)
                host.remove();
            last = null;
            shownSentence = '';
        }

        // Absolutely placed and sized nothing, so the page's layout is untouched;
        // no z-index, so the marks blend with the page beneath them.
        function ensureLayer() {
            if (!host) {
                host = document.createElement('orvanta-read-along');
                host.setAttribute('aria-hidden', 'true');
                host.style.cssText = 'all: initial !important; display: block !important;'
                    + ' position: absolute !important; left: 0 !important; top: 0 !important;'
                    + ' width: 0 !important; height: 0 !important; overflow: visible !important;'
                    + ' pointer-events: none !important; visibility: visible !important;'
                    + ' opacity: 1 !important;';
                const root = host.attachShadow({mode: 'closed'});
                const style = document.createElement('style');
                style.textContent = 'div { position: absolute; pointer-events: none;'
                    + ' mix-blend-mode: multiply; border-radius: 3px; }'
                    + ' .sentence { background: rgba(255, 226, 122, 0.55); }'
                    + ' .word { background: rgba(255, 170, 20, 0.85); }';
                layer = document.createElement('section');
                root.append(style, layer);
            }
            if (!host.isConnected)
                document.documentElement.append(host);
        }

        // Text whose line breaks the page keeps, as a text page or <pre> does.
        // Read once a document, as the nodes are found: asked at every mark,
        // the style would be worked out again and again while the voice goes on.
        function keepsLines(node) {
            const space = getComputedStyle(node.parentElement).whiteSpace;
            return space === 'pre' || space === 'pre-wrap' || space === 'pre-line'
                || space === 'break-spaces';
        }

        // The range from its first to its last character that is not blank, or
        // null when it holds none: the blanks before a sentence are not marked.
        function trimmed(range) {
            let [n0, o0, n1, o1] = range;
            for (;; ++n0, o0 = 0) {
                const node = nodes[n0];
                if (node) {
                    const end = n0 === n1 ? Math.min(o1, node.length) : node.length;
                    while (o0 < end && /\s/.test(node.data[o0]))
                        ++o0;
                    if (o0 < end)
                        break;
                }
                if (n0 >= n1)
                    return null;
            }
            for (;; --n1, o1 = Infinity) {
                const node = nodes[n1];
                if (node) {
                    const start = n1 === n0 ? o0 : 0;
                    o1 = Math.min(o1, node.length);
                    while (o1 > start && /\s/.test(node.data[o1 - 1]))
                        --o1;
                    if (o1 > start)
                        break;
                }
            }
            return [n0, o0, n1, o1];
        }

        // The parts of [from, to) of a node that are marked: where the page
        // keeps line breaks, a line's indentation is left out, as is the end
        // of the line before it.
        function pieces(n, from, to) {
            const node = nodes[n];
            if (!keepsBreaks[n])
                return [[from, to]];
            const out = [];
            const breaks = /\s*\n\s*/g;
            const text = node.data.substring(from, to);
            let start = 0;
            for (let m = breaks.exec(text); m; m = breaks.exec(text)) {
                if (m.index > start)
                    out.push([from + start, from + m.index]);
                start = m.index + m[0].length;
            }
            if (start < text.length)
                out.push([from + start, to]);
            return out;
        }

        // The text boxes of a range, one node at a time so that elements the
        // range wholly holds add no boxes of their own; touching boxes on one
        // line are joined. Marks begin at the first word.
        function boxes(range) {
            const out = [];
            const marked = range && trimmed(range);
            if (!marked)
                return out;
            for (let n = marked[0]; n <= marked[2]; ++n) {
                const node = nodes[n];
                if (!node || !node.isConnected)
                    continue;
                const from = n === marked[0] ? Math.min(marked[1], node.length) : 0;
                const to = n === marked[2] ? Math.min(marked[3], node.length) : node.length;
                for (const [start, end] of pieces(n, from, to)) {
                    const r = document.createRange();
                    r.setStart(node, start);
                    r.setEnd(node, end);
                    for (const b of r.getClientRects()) {
                        if (b.width <= 0 || b.height <= 0)
                            continue;
                        const p = out[out.length - 1];
                        if (p && Math.abs(p.top - b.top) < 1 && Math.abs(p.bottom - b.bottom) < 1
                            && b.left <= p.right + 1 && b.right >= p.left - 1) {
                            p.left = Math.min(p.left, b.left);
                            p.right = Math.max(p.right, b.right);
                        } else {
                            out.push({left: b.left, top: b.top, right: b.right, bottom: b.bottom});
                        }
                    }
                }
            }
            return out;
        }

        function textOf(range) {
            let s = '';
            if (!range)
                return s;
            for (let n = range[0]; n <= range[2]; ++n) {
                const node = nodes[n];
                if (!node)
                    continue;
                s += node.data.substring(n === range[0] ? range[1] : 0,
                    n === range[2] ? range[3] : node.length);
            }
            return s;
        }

        function place(div, box, origin, pad) {
            div.style.left = (box.left - origin.left - pad) + 'px';
            div.style.top = (box.top - origin.top) + 'px';
            div.style.width = (box.right - box.left + 2 * pad) + 'px';
            div.style.height = (box.bottom - box.top) + 'px';
        }

        // Marks as many boxes as given, moving the marks already there so that
        // the page repaints only where a mark comes or goes.
        function mark(divs, kind, list, origin, pad) {
            while (divs.length > list.length)
                divs.pop().remove();
            while (divs.length < list.length) {
                const d = document.createElement('div');
                d.className = kind;
                layer.append(d);
                divs.push(d);
            }
            list.forEach((box, i) => place(divs[i], box, origin, pad));
        }

        function union(list) {
            if (!list.length)
                return null;
            return list.reduce((u, b) => ({top: Math.min(u.top, b.top),
                bottom: Math.max(u.bottom, b.bottom), left: Math.min(u.left, b.left),
                right: Math.max(u.right, b.right)}),
                {top: Infinity, bottom: -Infinity, left: Infinity, right: -Infinity});
        }

        // Keeps the sentence in view; a sentence taller than the view keeps
        // its word in view instead. Boxes count from the top of the view.
        // Whether it set the page moving.
        function keepInView(s, w) {
            const view = window.innerHeight;
            const margin = Math.min(40, view / 8);
            w = w || s;
            if (!w)
                return false;
            const fits = s && s.bottom - s.top <= view - 2 * margin;
            const target = fits ? s : w;
            if (target.top >= margin && target.bottom <= view - margin)
                return false;
            const by = target.top - Math.max(margin, view / 4);
            const page = document.scrollingElement || document.documentElement;
            const moves = by < 0 ? window.scrollY > 0
                                 : window.scrollY < page.scrollHeight - page.clientHeight - 1;
            window.scrollBy({top: by, behavior: 'smooth'});
            return moves;
        }

        // The sentence's marks stay while its words go by; only the word's move.
        let sentenceDivs = [];
        let wordDivs = [];
        let sentenceSpan = null;

        function render(newSentence) {
            ensureLayer();
            const origin = host.getBoundingClientRect();
            if (newSentence) {
                const list = boxes(last.sentence);
                mark(sentenceDivs, 'sentence', list, origin, 1);
                const u = union(list);
                sentenceSpan = u && {top: u.top - origin.top, bottom: u.bottom - origin.top};
            }
            const word = boxes(last.word);
            mark(wordDivs, 'word', word, origin, 2);
            const s = sentenceSpan && {top: sentenceSpan.top + origin.top,
                bottom: sentenceSpan.bottom + origin.top};
            const scrolls = keepInView(s, union(word));
            return {word: textOf(last.word), sentence: textOf(last.sentence),
                boxes: sentenceDivs.length + wordDivs.length, scrolls};
        }

        window.addEventListener('resize', () => {
            if (last)
                render(true);
        });

        return {
            prepare() {
                remove();
                nodes = [];
                keepsBreaks = [];
                const root = document.body || document.documentElement;
                if (root) {
                    const walk = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
                    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
                        if (isShown(n)) {
                            nodes.push(n);
                            keepsBreaks.push(keepsLines(n));
                        }
                    }
                }
                token = String(Math.random()).slice(2) + String(Date.now());
                return {token, nodes: nodes.map(n => n.data)};
            },
            // Ranges are [first node, offset, last node, offset past the end].
            show(forToken, sentence, word) {
                if (forToken !== token)
                    return null;
                const key = sentence ? sentence.join() : '';
                const newSentence = key !== shownSentence;
                shownSentence = key;
                last = {sentence, word};
                return render(newSentence);
            },
            clear(forToken) {
                if (forToken !== token)
                    return false;
                remove();
                return true;
            },
            state() {
                const marks = host && host.isConnected ? sentenceDivs.length + wordDivs.length : 0;
                const w = last ? union(boxes(last.word)) : null;
                const s = last ? boxes(last.sentence) : [];
                return {layer: !!(host && host.isConnected), marks,
                    sentenceLeft: s.length ? Math.min(...s.map(b => b.left)) : null,
                    word: last ? textOf(last.word) : '', sentence: last ? textOf(last.sentence) : '',
                    wordInView: !!w && w.top >= 0 && w.bottom <= window.innerHeight,
                    wordBox: w ? [w.left, w.top, w.right, w.bottom] : null};
            },
        };
    })();
}
