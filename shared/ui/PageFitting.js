// How picture and text files sit in the page view. Runs in the application's
// own script world once a document is parsed; HTML pages are left as they are.
// It only sets styles and attributes: the text and its nodes stay as the file
// gives them, so the text read aloud and the read-along marks are the same.
(() => {
    const svgNs = 'http://www.w3.org/2000/svg';

    // The engine shows PNG, JPEG and WebP files centred, shrunk to fit when
    // larger than the view and at their own size otherwise, on a dark ground.
    // An SVG file shows the same way.
    function fitPicture(svg) {
        const lengthOf = (name) => {
            const a = svg.getAttribute(name);
            if (!a || /%\s*$/.test(a))
                return 0;
            const len = svg[name] && svg[name].baseVal;
            return len ? len.value : 0;
        };
        let box = svg.viewBox && svg.viewBox.baseVal;
        let width = lengthOf('width');
        let height = lengthOf('height');
        if (!box || !(box.width > 0) || !(box.height > 0)) {
            if (!(width > 0) || !(height > 0)) {
                const b = svg.getBBox();
                width = width || b.x + b.width;
                height = height || b.y + b.height;
            }
            if (!(width > 0) || !(height > 0))
                return;
            box = {x: 0, y: 0, width, height};
        } else if (!(width > 0) || !(height > 0)) {
            // Only a view box: its units are taken as pixels, as the engine does.
            const ratio = box.width / box.height;
            width = width || (height ? height * ratio : box.width);
            height = height || width / ratio;
        }
        const original = {x: box.x, y: box.y, width: box.width, height: box.height};
        const layout = () => {
            const vw = window.innerWidth;
            const vh = window.innerHeight;
            if (!(vw > 0) || !(vh > 0))
                return;
            const scale = Math.min(1, vw / width, vh / height);
            // Pixels of the view per unit of the picture; the view box grows
            // around the picture so that it fills the view at that scale.
            const perUnit = (width * scale) / original.width;
            const w = vw / perUnit;
            const h = vh / perUnit;
            const x = original.x + (original.width - w) / 2;
            const y = original.y + (original.height - h) / 2;
            svg.setAttribute('viewBox', `${x} ${y} ${w} ${h}`);
        };
        svg.setAttribute('width', '100%');
        svg.setAttribute('height', '100%');
        svg.setAttribute('preserveAspectRatio', 'xMidYMid meet');
        svg.style.setProperty('position', 'fixed', 'important');
        svg.style.setProperty('left', '0', 'important');
        svg.style.setProperty('top', '0', 'important');
        svg.style.setProperty('width', '100vw', 'important');
        svg.style.setProperty('height', '100vh', 'important');
        svg.style.setProperty('margin', '0', 'important');
        svg.style.setProperty('overflow', 'hidden', 'important');
        svg.style.setProperty('background', '#0e0e0e');
        layout();
        window.addEventListener('resize', layout);
    }

    // A text laid out in columns, indented blocks or drawn boxes keeps its
    // characters' places; running text wraps in the page's own type.
    function isLaidOut(text) {
        const lines = text.split(/\r?\n/).filter((l) => /\S/.test(l));
        if (lines.length === 0)
            return false;
        const laid = lines.filter((l) => /^(\t| {2,})\S/.test(l) || /\S(\t| {3,})\S/.test(l)
            || /[-=_+*|#]{4,}/.test(l));
        return laid.length >= Math.max(2, lines.length * 0.1);
    }

    function fitText(pre) {
        // The size of an HTML page's body text in this view.
        const probe = document.createElement('div');
        probe.style.cssText = 'all: initial; font-family: sans-serif; font-size: medium;';
        document.documentElement.append(probe);
        const size = getComputedStyle(probe).fontSize;
        probe.remove();
        const laidOut = isLaidOut(pre.textContent);
        pre.dataset.orvantaText = laidOut ? 'laid-out' : 'running';
        pre.style.setProperty('white-space', 'pre-wrap', 'important');
        pre.style.setProperty('overflow-wrap', 'anywhere');
        pre.style.setProperty('font-size', size, 'important');
        pre.style.setProperty('line-height', laidOut ? '1.3' : '1.55');
        pre.style.setProperty('margin', '0.6em 1em');
        pre.style.setProperty('font-family',
            laidOut ? '"DejaVu Sans Mono", "Liberation Mono", monospace'
                    : '"DejaVu Sans", "Noto Sans", sans-serif', 'important');
    }

    const root = document.documentElement;
    if (!root)
        return;
    if (root.namespaceURI === svgNs && root.localName === 'svg') {
        fitPicture(root);
        return;
    }
    if (document.contentType !== 'text/plain' || !document.body)
        return;
    const pre = document.body.querySelector(':scope > pre');
    if (pre)
        fitText(pre);
})();
