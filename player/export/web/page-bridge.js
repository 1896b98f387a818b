// Runs inside each page of an exported show. The page lies in a frame of its
// own that the show's player cannot reach into, nor the page out of it: this
// carries the player's messages to the read-along marks of the page and tells
// the player of the keys, clicks and touches made in the page.
(() => {
    'use strict';
    const player = window.parent;
    if (player === window)
        return; // the page opened on its own
    let keys = null; // {names, page, field}: the presenter keys, as the player sends them
    let token = '';
    const tell = (message) => player.postMessage(Object.assign({orvanta: true}, message), '*');

    window.addEventListener('message', (e) => {
        const m = e.data;
        if (e.source !== player || !m || !m.orvanta)
            return;
        const readAlong = window.orvantaReadAlong;
        if (m.type === 'keys') {
            keys = m.keys;
        } else if (m.type === 'prepare') {
            const prepared = readAlong ? readAlong.prepare() : {token: '', nodes: []};
            token = prepared.token;
            tell({type: 'prepared', change: m.change, nodes: prepared.nodes.map((t) => t.length)});
        } else if (m.type === 'show' && readAlong) {
            const shown = readAlong.show(token, m.sentence, m.word);
            tell({type: 'marked', change: m.change, word: shown ? shown.word : ''});
        } else if (m.type === 'clear' && readAlong) {
            readAlong.clear(token);
        } else if (m.type === 'scroll') {
            window.scrollBy(0, m.by);
        }
    });

    document.addEventListener('keydown', (e) => {
        tell({type: 'gesture'});
        if (!keys)
            return;
        const el = document.activeElement;
        const field = el && (el.isContentEditable || /^(input|textarea|select)$/i.test(el.localName));
        const name = keys.names[e.key];
        const mods = (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '')
            + (e.metaKey ? 'Meta+' : '') + (e.shiftKey ? 'Shift+' : '');
        const table = field ? keys.field : keys.page;
        const action = name && table && table[mods + name];
        if (!action)
            return;
        e.preventDefault();
        e.stopPropagation();
        if (!e.repeat)
            tell({type: 'key', action});
    }, true);
    document.addEventListener('pointerdown', () => tell({type: 'gesture'}), true);
    for (const phase of ['touchstart', 'touchend']) {
        document.addEventListener(phase, (e) => {
            const list = phase === 'touchstart' ? e.touches : e.changedTouches;
            tell({type: 'touch', phase, count: list.length,
                x: list.length ? list[0].screenX : 0, y: list.length ? list[0].screenY : 0});
        }, {passive: true, capture: true});
    }
})();
